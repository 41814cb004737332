// vs_shadow: depth of the near shadow cascade.
layout(location = 0) in vec3 in_position;

void main() {
    gl_Position = camera.light_view_proj * model_u.model * vec4(in_position, 1.0);
}
