// fs_sky: the procedural sky along the view ray of each pixel. Phases: ray,
// gradient, atmospheric limb, twilight band, sun, moon, stars, aurora,
// rainbow.
//
// Compiled twice (the renderer defines SKY_FULL before this text): 1 with
// every phase, 0 without the limb, moon, stars, aurora and rainbow, for
// frames where each of them adds nothing (daylight at least 0.48, the eye
// below 12 km, precipitation at most 0.05). The GPU runs every branch of a
// shader, so the phases a frame cannot show are left out, not skipped.
layout(location = 0) in vec2 v_ndc;
layout(location = 0) out vec4 out_color;

// Pseudo-random value in 0..1 of a star cell.
float hash31(vec3 p) {
    vec3 q = fract(0.1031 * p);
    float d = dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * d);
}

void main() {
    // Ray, through the pixel's point on the far plane (depth 0 of the
    // reversed depth): 45 km out, the eye's own rounding at any height no
    // longer turns the ray (a point a metre ahead did, by degrees at 50 km).
    vec4 w = camera.inv_view_proj * vec4(v_ndc, 0.0, 1.0);
    vec3 ray = normalize(w.xyz / w.w - camera.camera_pos.xyz);
    vec3 sun = normalize(camera.sun_dir.xyz);
    float daylight = clamp(camera.sun_color.w, 0.0, 1.0);
    float h = clamp(ray.y, 0.0, 1.0);
    float space = smooth_edge(12000.0, 50000.0, camera.camera_pos.y);
    float t = camera.sun_dir.w;

    // Gradient from the haze at the horizon to the zenith.
    vec3 zenith = mix(mix(vec3(0.015, 0.025, 0.065), vec3(0.14, 0.39, 0.80), daylight), vec3(0.003, 0.005, 0.014),
                      space);
    vec3 horizon = mix(camera.fog_color.rgb, vec3(0.06, 0.28, 0.72), 0.85 * space);
    vec3 sky = mix(horizon, zenith, pow(h, mix(0.55, 0.24, space)));

#if SKY_FULL
    // Atmospheric limb seen from high up.
    if (space > 0.05) sky += vec3(0.18, 0.56, 1.0) * exp(-18.0 * abs(ray.y + 0.02)) * space * 1.15;
#endif

    // Twilight band.
    float tw = clamp(1.0 - 4.2 * abs(sun.y - 0.11), 0.0, 1.0) * (1.0 - space);
    float a = max(dot(ray, sun), 0.0);
    sky += mix(vec3(0.92, 0.34, 0.12), vec3(1.0, 0.62, 0.24), a * a) * tw * exp(-6.5 * h) * (0.42 + 0.78 * a * a);

    // Sun disc and glow.
    if (sun.y > -0.08) {
        sky += camera.sun_color.rgb *
               (0.42 * pow(a, 18.0) + 0.9 * pow(a, 180.0) + 2.4 * smooth_edge(0.99945, 0.99985, a)) *
               clamp(daylight + 0.25, 0.0, 1.0);
    }

#if SKY_FULL
    // Moon, opposite the sun.
    vec3 m = normalize(vec3(-0.65 * sun.x - 0.25, max(-0.85 * sun.y, 0.28), -0.65 * sun.z - 0.35));
    float moon_vis = clamp((0.48 - daylight) * 2.4, 0.0, 1.0) * (1.0 - 0.5 * space);
    if (moon_vis > 0.01 && ray.y > 0.02) {
        float b = max(dot(ray, m), 0.0);
        float maria = 0.82 + 0.18 * sin(165.0 * ray.x + 120.0 * ray.y) * cos(145.0 * ray.z);
        sky += vec3(0.88, 0.92, 1.0) *
               (0.24 * pow(b, 28.0) + 0.48 * pow(b, 220.0) + 1.45 * smooth_edge(0.9986, 0.99925, b) * maria) *
               moon_vis;
    }

    // Stars.
    float star_vis = max(clamp((0.45 - daylight) * 2.6, 0.0, 1.0) * smooth_edge(0.03, 0.22, ray.y),
                         space * smooth_edge(-0.02, 0.14, ray.y));
    if (star_vis > 0.01) {
        vec3 g = 210.0 * ray;
        vec3 cell = floor(g);
        vec3 f = fract(g) - 0.5;
        float r = hash31(cell);
        if (r > 0.9925) {
            sky += vec3(0.90, 0.94, 1.0) * smooth_edge(0.16, 0.02, length(f)) *
                   (0.45 + 0.55 * (r - 0.9925) / 0.0075) * (0.76 + 0.24 * sin(2.5 * t + 900.0 * r)) * star_vis *
                   1.65;
        }
    }

    // Aurora.
    float aurora = camera.weather_fx.w * clamp((0.45 - daylight) * 2.5, 0.0, 1.0) * (1.0 - 0.4 * space);
    if (aurora > 0.01 && ray.y > 0.04) {
        float ta = 0.35 * t;
        float az = atan(ray.x, -ray.z);  // atan2(y, x) is GLSL's atan(y, x)
        float w1 = sin(3.8 * az + ta + 0.7 * sin(7.5 * az - 0.6 * ta));
        float w2 = cos(5.2 * az - 0.8 * ta + 4.5 * ray.y);
        float cy = 0.22 + 0.14 * w1 + 0.07 * w2;
        float band = exp(-9.5 * abs(ray.y - cy));
        float rays = 0.55 + 0.45 * sin(28.0 * az + 2.0 * sin(11.0 * az + ta));
        float fade = smooth_edge(0.05, 0.22, ray.y) * smooth_edge(0.75, 0.28, ray.y);
        vec3 colour = mix(vec3(0.10, 0.96, 0.52), vec3(0.62, 0.28, 0.98), smooth_edge(cy - 0.04, cy + 0.16, ray.y));
        sky += colour * band * rays * fade * aurora * 1.15;
    }

    // Rainbow, opposite the sun in rain.
    float bow = clamp(camera.weather_fx.x, 0.0, 1.0) * smooth_edge(0.05, 0.25, daylight) * (1.0 - space);
    if (bow > 0.05 && ray.y > 0.01) {
        float k = (dot(ray, normalize(-sun)) - 0.715) / 0.055;
        if (k > 0.0 && k < 1.0) {
            float env = sin(PI * k);
            vec3 colour = vec3(smooth_edge(0.55, 0.12, k), 0.92 * sin(PI * k), smooth_edge(0.35, 0.92, k));
            sky += colour * env * env * bow * 0.48 * smooth_edge(0.01, 0.12, ray.y);
        }
    }
#endif

    out_color = vec4(sky, 1.0);
}
