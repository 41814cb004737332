// fs_unlit: overlay lines keep their vertex colour.
layout(location = 3) in vec4 v_color;
layout(location = 0) out vec4 out_color;

void main() {
    out_color = v_color;
}
