// fs_glow: a camera-facing glow quad whose corners carry uv (±1, ±1): a hot
// white core and a wider halo of the glow's colour, drawn additively.
layout(location = 2) in vec2 v_uv;
layout(location = 3) in vec4 v_color;
layout(location = 0) out vec4 out_color;

void main() {
    float d = length(v_uv);
    if (d > 1.0) discard;
    float core = exp(-18.0 * d * d);
    float halo = 0.68 * exp(-4.5 * d * d);
    vec3 rgb = mix(v_color.rgb, vec3(1.0, 0.99, 0.96), 0.78 * core) * (1.4 * core + halo);
    out_color = vec4(rgb, clamp((core + halo) * v_color.a, 0.0, 1.0));
}
