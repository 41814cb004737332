// vs_main: every lit, line and glow draw. The normal is turned by the
// model's upper 3 × 3 and renormalised (no inverse transpose).
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
layout(location = 3) in vec4 in_color;

layout(location = 0) out vec3 v_world_pos;
layout(location = 1) out vec3 v_world_normal;
layout(location = 2) out vec2 v_uv;
layout(location = 3) out vec4 v_color;
out gl_PerVertex {
    vec4 gl_Position;
    float gl_ClipDistance[2];
};

void main() {
    vec4 world = model_u.model * vec4(in_position, 1.0);
    v_world_pos = world.xyz;
    v_world_normal = normalize(mat3(model_u.model) * in_normal);
    v_uv = in_uv;
    v_color = in_color;
    gl_Position = camera.view_proj * world;
    // Read only by the pipelines that enable the two clip distances.
    gl_ClipDistance[0] = dot(draw.clip0, world);
    gl_ClipDistance[1] = dot(draw.clip1, world);
}
