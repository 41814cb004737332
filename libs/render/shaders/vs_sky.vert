// vs_sky: the sky's triangle, on the far plane (depth 0 of the scene's
// reversed depth, what the scene pass clears to): drawn after the opaque
// geometry with an equal test, it fills only what nothing covers. With
// draw.flags.w 1, only the screen above the sky's floor (sky_floor in
// frame_render.hpp: flags y and z its heights at the screen's left and
// right edges), where the ground leaves sky to see: the triangle's base
// lies on the floor's line, from x = −3 to 3, its top high enough above
// that the triangle holds the whole screen above the line. Without a floor
// the base lies along the screen's bottom edge.
layout(location = 0) out vec2 v_ndc;

void main() {
    vec2 f = draw.flags.w > 0.5 ? draw.flags.yz : vec2(-1.0);
    float left = 2.0 * f.x - f.y;   // the line at x = −3
    float right = 2.0 * f.y - f.x;  // and at x = 3
    float top = 4.0 + max(abs(left), abs(right));
    vec2 corners[3] = vec2[3](vec2(-3.0, left), vec2(3.0, right), vec2(0.0, top));
    vec2 p = corners[gl_VertexID];
    gl_Position = vec4(p, 0.0, 1.0);
    v_ndc = p;
}
