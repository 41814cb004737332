// vs_ui: UI vertices in points, mapped to clip space by ui_transform
// (xy scale, zw offset): x right and y down from the top-left corner.
layout(location = 0) in vec2 in_ui_position;
layout(location = 1) in vec2 in_ui_uv;
layout(location = 2) in vec4 in_ui_color;

layout(location = 0) uniform vec4 ui_transform;

layout(location = 0) out vec2 v_ui_uv;
layout(location = 1) out vec4 v_ui_color;

void main() {
    v_ui_uv = in_ui_uv;
    v_ui_color = in_ui_color;
    gl_Position = vec4(in_ui_position * ui_transform.xy + ui_transform.zw, 0.0, 1.0);
}
