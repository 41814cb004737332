// vs_sky: one triangle over the whole screen, on the far plane (depth 0 of
// the scene's reversed depth, what the scene pass clears to): drawn after
// the opaque geometry with an equal test, it fills only what nothing covers.
layout(location = 0) out vec2 v_ndc;

const vec2 CORNERS[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));

void main() {
    vec2 p = CORNERS[gl_VertexID];
    gl_Position = vec4(p, 0.0, 1.0);
    v_ndc = p;
}
