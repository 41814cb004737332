// fs_ui: the UI texture (linear, bound as t_diffuse) times the vertex
// colour, written as is into the frame's linear view.
layout(location = 0) in vec2 v_ui_uv;
layout(location = 1) in vec4 v_ui_color;
layout(location = 0) out vec4 out_color;

void main() {
    out_color = v_ui_color * texture(t_diffuse, v_ui_uv);
}
