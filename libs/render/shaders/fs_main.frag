// fs_main: lit surfaces of the opaque and alpha pipelines. Phases: samples
// and cut-out, normal, water, sun and shadow, contact shadow, ambient,
// specular and reflections, emission, point lights, landing light, surface
// colour, weather, sum, haze, tone mapping.
//
// Compiled in variants (the renderer defines both names before this text),
// each drawing exactly the same where the renderer uses it:
//  - SHADOW_TAPS 2 samples both shadow cascades, 1 only the far one (for
//    geometry outside the near cascade), 0 none (shadows off). The GPU runs
//    every branch of a shader whatever the fragment, so code a draw cannot
//    need is left out rather than skipped.
//  - CUTOUT 1 discards fragments whose alpha falls below 0.05; 0 for the
//    meshes that cannot, whose depth test then runs before shading.
//  - NORMAL_MAP 0 leaves out the normal map's tilt (a material whose normal
//    texture is the flat default), TERRAIN_COLOUR 0 water and land cover
//    (draws that are not terrain), LIGHTS 0 the point lights and the
//    landing light (draws none of them reaches), RAIN_GLINT 0 the raindrops
//    on glass (no rain, or draws beyond their reach), HIGH_GROUND 0 rock and
//    snow (draws wholly below where they start), EMISSIVE 0 the lit
//    texture (a material whose lit texture is the black default). Without
//    NORMAL_MAP or EMISSIVE the material's texture is the renderer's 1 × 1
//    default, read here as the constant it holds. LitFeatures chooses.
layout(location = 0) in vec3 v_world_pos;
layout(location = 1) in vec3 v_world_normal;
layout(location = 2) in vec2 v_uv;
layout(location = 3) in vec4 v_color;
layout(location = 0) out vec4 out_color;

const vec2 POISSON[16] = vec2[16](
    vec2(-0.94201624, -0.39906216), vec2(0.94558609, -0.76890725), vec2(-0.09418410, -0.92938870),
    vec2(0.34495938, 0.29387760), vec2(-0.91588581, 0.45771432), vec2(-0.81544232, -0.87912464),
    vec2(-0.38277543, 0.27676845), vec2(0.97484398, 0.75648379), vec2(0.44323325, -0.97511554),
    vec2(0.53742981, -0.47373420), vec2(-0.26496911, -0.41893023), vec2(0.79197514, 0.19090188),
    vec2(-0.24188840, 0.99706507), vec2(-0.81409955, 0.91437590), vec2(0.19984126, 0.78641367),
    vec2(0.14383161, -0.14100790));

// Shadow-map coordinates of a light-space clip position. The map was drawn
// by GL, so its texture row 0 holds clip y = −1: v rises with ndc.y
// (0.5 + 0.5 ndc.y), where a top-left-origin target would use 0.5 − 0.5 ndc.y.
vec2 shadow_uv(vec3 ndc) {
    return vec2(ndc.x * 0.5 + 0.5, 0.5 + ndc.y * 0.5);
}

bool in_cascade(vec2 uv, vec3 ndc) {
    return uv.x > 0.01 && uv.x < 0.99 && uv.y > 0.01 && uv.y < 0.99 && ndc.z > 0.0 && ndc.z < 1.0;
}

// Light factor 0..1 of the sun at `p`: the near cascade where it covers the
// fragment (16-tap rotated Poisson disk, fully shadowed 0.30), else the far
// one (3 × 3 grid, fully shadowed 0.36), else 1. `pixel` only seeds the
// per-pixel rotation of the disk.
// Each cascade's tap loop counts to zero for the fragments whose light it
// does not give, but on Mesa's software rasteriser that saves little. The
// near loop indexes a constant array, which the compiler unrolls into
// sixteen masked copies that run whatever the count; and a loop whose count
// may differ between fragments measured hardly cheaper even with every
// count zero. Only a count the same for the whole draw skips the taps:
// hence the variants (SHADOW_TAPS), which the renderer chooses per part of
// the scene.
float sample_shadow_pcf(vec3 p, vec3 n, float ndotl, vec2 pixel) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (camera.camera_pos.w < 0.5) return 1.0;
    vec3 pb = p + n * (0.008 * (1.0 - ndotl) + 0.002);

#if SHADOW_TAPS == 2
    vec4 c = camera.light_view_proj * vec4(pb, 1.0);
    vec3 ndc = c.xyz / max(c.w, 0.0001);
    vec2 uv = shadow_uv(ndc);
    bool inside = in_cascade(uv, ndc);
    float ref = ndc.z - max(0.00045 * (1.0 - ndotl), 0.00012);
    float angle = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))) * 6.2831853;
    float ca = cos(angle);
    float sa = sin(angle);
    float sum = 0.0;
    int near_taps = inside ? 16 : 0;
    for (int i = 0; i < near_taps; ++i) {
        vec2 d = POISSON[i];
        vec2 r = vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
        // Level 0 explicitly: the single-level maps need no derivatives.
        sum += textureLod(t_shadow, vec3(clamp(uv + r * (2.2 / 4096.0), 0.0, 1.0), ref), 0.0);
    }
    float near_light = mix(0.30, 1.0, sum / 16.0);
#else
    bool inside = false;
    float near_light = 1.0;
#endif

    vec4 cf = camera.light_view_proj_far * vec4(pb, 1.0);
    vec3 ndcf = cf.xyz / max(cf.w, 0.0001);
    vec2 uvf = shadow_uv(ndcf);
    float reff = ndcf.z - max(0.0012 * (1.0 - ndotl), 0.0004);
    bool inside_far = in_cascade(uvf, ndcf);
    float sumf = 0.0;
    int far_taps = (inside_far && !inside) ? 9 : 0;
    for (int i = 0; i < far_taps; ++i) {
        vec2 o = vec2(float(i % 3 - 1), float(i / 3 - 1)) * (1.0 / 2048.0) * 1.2;
        sumf += textureLod(t_shadow_far, vec3(clamp(uvf + o, 0.0, 1.0), reff), 0.0);
    }
    float far_light = inside_far ? mix(0.36, 1.0, sumf / 9.0) : 1.0;

    return inside ? near_light : far_light;
#endif
}

void main() {
    // Screen-space derivatives come first: GLSL leaves them undefined once a
    // neighbouring fragment has been discarded. GL's window y runs up; the
    // cotangent frame below is written for a y-down screen, so its y
    // derivative is −dFdy (for position and uv alike).
    vec3 dp1 = dFdx(v_world_pos);
    vec3 dp2 = -dFdy(v_world_pos);
    vec2 duv1 = dFdx(v_uv);
    vec2 duv2 = -dFdy(v_uv);

    // Samples and cut-out.
    vec4 tex = texture(t_diffuse, v_uv);
#if EMISSIVE
    vec4 lit_tex = texture(t_lit, v_uv);
#else
    const vec4 lit_tex = vec4(0.0, 0.0, 0.0, 1.0);  // black_lit_1x1
#endif
#if NORMAL_MAP
    vec4 nml = texture(t_normal, v_uv);
#else
    const vec4 nml = vec4(128.0, 128.0, 0.0, 110.0) / 255.0;  // flat_normal_1x1 (kFlatNormal)
#endif
    vec4 base = tex * v_color;
#if CUTOUT
    if (base.a < 0.05) discard;
#endif

    // Normal, perturbed by the normal map through a cotangent frame.
    vec3 n = normalize(v_world_normal);
#if NORMAL_MAP
    vec2 nxy = nml.rg * 2.0 - 1.0;
    if (abs(nxy.x) + abs(nxy.y) > 0.025) {
        vec3 a = cross(dp2, n);
        vec3 b = cross(n, dp1);
        vec3 T = a * duv1.x + b * duv2.x;
        vec3 B = a * duv1.y + b * duv2.y;
        float s = inversesqrt(max(dot(T, T), dot(B, B)) + 1e-6);
        float nz = sqrt(max(1.0 - dot(nxy, nxy), 0.01));
        n = normalize(T * s * 0.85 * nxy.x + B * s * 0.85 * nxy.y + n * nz);
    }
#endif

    vec3 l = normalize(camera.sun_dir.xyz);
    float t = camera.sun_dir.w;
    float x = v_world_pos.x;
    float y = v_world_pos.y;
    float z = v_world_pos.z;

    // Water: blue-dominant vertex colour on flat terrain, with ripples. Only
    // terrain meshes are tested, so blue and green objects keep their colour.
    float crest = 0.5;
#if TERRAIN_COLOUR
    bool terrain = draw.flags.x > 0.5;
    vec3 vc = v_color.rgb;
    bool water = terrain && vc.b > vc.r * 1.45 && vc.b > 0.30 && abs(n.y) > 0.94;
    if (water) {
        float w1x = sin(x * 0.048 + 1.25 * t) * cos(z * 0.041 - 0.85 * t) * 0.065;
        float w1z = cos(z * 0.062 + 1.05 * t) * 0.065;
        float w2x = sin(x * 0.18 - 2.3 * t + z * 0.13) * 0.032;
        float w2z = cos(z * 0.22 + 1.9 * t - x * 0.11) * 0.032;
        float w3x = sin(x * 0.55 + z * 0.48 + 3.4 * t) * 0.016;
        n = normalize(vec3(n.x + w1x + w2x + w3x, n.y, n.z + w1z + w2z));
        crest = clamp(0.5 + (w1x + w2x) * 5.0, 0.0, 1.0);
    }
#else
    const bool water = false;
#endif

    // Sun and shadow.
    float ndotl = max(dot(n, l), 0.0);
    float shadow = sample_shadow_pcf(v_world_pos, n, ndotl, gl_FragCoord.xy);

    // Contact shadow on the ground under the aircraft.
    vec3 delta = v_world_pos - camera.aircraft_shadow_info.xyz;
    float radius = max(camera.aircraft_shadow_info.w, 2.0);
    bool under = n.y > 0.88 && delta.y > -7.5 && delta.y < -0.35;
    float contact = under ? mix(0.56, 1.0, smooth_edge(0.12, 1.05, length(delta.xz) / radius)) : 1.0;

    // Ambient: a sky-to-ground hemisphere.
    float daylight = clamp(camera.sun_color.w, 0.045, 1.0);
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(vec3(0.22, 0.21, 0.19), vec3(0.42, 0.52, 0.68), hemi) * daylight * mix(0.76, 1.0, hemi) *
                   contact;

    // Specular and reflections: GGX distribution, Schlick Fresnel, sky term.
    vec3 v = normalize(camera.camera_pos.xyz - v_world_pos);
    vec3 h = normalize(l + v);
    float wet = clamp(camera.weather_fx.x, 0.0, 1.0);
    bool wet_ground = n.y > 0.88 && !water && wet > 0.08;
    float metalness = (water || wet_ground) ? 0.0 : clamp(nml.b, 0.0, 1.0);
    float gloss0 = clamp(nml.a, 0.15, 1.0);
    float gloss = water ? 0.95 : (wet_ground ? clamp(mix(gloss0, 0.88, wet * 0.85), 0.15, 0.96) : gloss0);
    float roughness = clamp(1.0 - gloss, 0.06, 0.92);
    float alpha2 = roughness * roughness * roughness * roughness;
    float ndoth = max(dot(n, h), 0.0);
    float dd = ndoth * ndoth * (alpha2 - 1.0) + 1.0;
    float D = alpha2 / max(PI * dd * dd, 0.001);
    float ndotv = clamp(dot(n, v), 0.0, 1.0);
    vec3 F0 = water ? vec3(0.06, 0.07, 0.08) : mix(vec3(0.04), base.rgb, metalness);
    vec3 F = F0 + (1.0 - F0) * pow(1.0 - ndotv, 5.0);
    float shine = (water || wet_ground) ? 1.65 : 1.0;
    vec3 specular = F * clamp(D * 0.28, 0.0, 4.0) * ndotl * daylight * shadow * shine;
    vec3 clear_coat = pow(ndoth, 160.0) * F * (0.45 + 0.55 * gloss) * daylight * shadow;
    float strength = water ? 0.38 : (wet_ground ? 0.72 * wet : mix(0.28, 1.05, metalness) * gloss);
    vec3 sky_reflection = mix(vec3(0.12, 0.20, 0.32), vec3(0.34, 0.56, 0.86), hemi) * F * strength * daylight *
                          (0.45 + 0.55 * shadow);
    float diffuse_scale = 1.0 - 0.72 * metalness;

    // Emission of the lit texture, stronger at night.
    float night = clamp(1.15 - 1.15 * daylight, 0.0, 1.0);
    vec3 emissive = lit_tex.rgb * (0.12 + 1.45 * night);

    // Point lights: 0 cockpit flood, 1 and 2 navigation lights, 3 beacon.
    vec3 point_sum = vec3(0.0);
    vec3 spot = vec3(0.0);
#if LIGHTS
    for (int i = 0; i < 4; ++i) {
        vec4 lp = camera.point_lights_pos[i];
        vec4 lc = camera.point_lights_col[i];
        if (lc.w > 0.005 && lp.w > 0.1) {
            vec3 to_light = lp.xyz - v_world_pos;
            float d = length(to_light);
            if (d < lp.w) {
                float att = clamp(1.0 - d / lp.w, 0.0, 1.0);
                vec3 dir = to_light / max(d, 0.001);
                float facing = (i == 0) ? 0.65 + 0.35 * max(dot(n, dir), 0.0) : max(dot(n, dir), 0.22);
                point_sum += lc.rgb * att * att * facing * lc.w;
            }
        }
    }

    // Landing light cone.
    if (camera.landing_light_pos.w > 0.05) {
        vec3 from_lamp = v_world_pos - camera.landing_light_pos.xyz;
        float d = length(from_lamp);
        if (d > 1.5 && d < 280.0) {
            vec3 dir = from_lamp / d;
            float c = camera.landing_light_dir.w;
            float cone = smooth_edge(c, c + 0.08, dot(dir, normalize(camera.landing_light_dir.xyz)));
            float att = clamp(1.0 - d / 280.0, 0.0, 1.0);
            float facing = max(dot(n, -dir), 0.15);
            spot = vec3(1.0, 0.94, 0.80) * cone * att * att * facing * camera.landing_light_pos.w * 2.1;
        }
    }
#endif

    // Surface colour: broad variation on the ground, water, land cover with
    // its shoreline, rock and snow on high ground.
    vec3 colour = base.rgb;
    float macro = 1.0 + 0.10 * sin(x * 0.017 + sin(z * 0.013)) + 0.08 * cos(z * 0.023 - x * 0.015);
    if (n.y > 0.72 && !water) colour *= macro;
    if (water) colour = mix(vec3(0.004, 0.026, 0.078), vec3(0.014, 0.072, 0.145), crest * 0.60);
#if TERRAIN_COLOUR
    bool green = terrain && !water && vc.g > 1.06 * vc.r && vc.g > 1.06 * vc.b;
    if (green) {
        float f = 0.5 + 0.32 * sin(x * 0.0038 + 1.7 * sin(z * 0.0033)) + 0.18 * cos(z * 0.0064 - x * 0.0049);
        vec3 biome = mix(vec3(0.012, 0.048, 0.014), vec3(0.052, 0.108, 0.024), smooth_edge(0.26, 0.76, f));
        float detail = clamp(0.45 + 0.85 * tex.g, 0.42, 1.35);
        colour = mix(biome, vec3(0.072, 0.068, 0.036), 0.12 * (1.0 - f)) * detail * macro;
        if (y > -135.0 && y < -124.0) {
            float s = smooth_edge(-124.0, -131.5, y);
            float foam = smooth_edge(0.35, 0.85, sin(x * 0.14 + z * 0.11 + 1.8 * t));
            colour = mix(colour, vec3(0.11, 0.10, 0.08), 0.72 * s);
            colour = mix(colour, vec3(0.68, 0.74, 0.80), 0.38 * s * foam);
        }
    }
#endif
#if HIGH_GROUND
    if (!water && y > 220.0 && n.y > 0.25) {
        float rock = smooth_edge(0.88, 0.56, n.y) * smooth_edge(220.0, 580.0, y);
        float snow = smooth_edge(1050.0, 1480.0, y) * smooth_edge(0.48, 0.78, n.y);
        colour = mix(colour, vec3(0.34, 0.36, 0.40) * macro, 0.78 * rock);
        colour = mix(colour, vec3(0.92, 0.95, 0.99), 0.88 * snow);
    }
#endif

    // Weather: lightning flash, raindrops on glass near the camera.
    vec3 lightning = vec3(0.62, 0.76, 1.0) * camera.weather_fx.y * 0.9;
    vec3 glint = vec3(0.0);
    float dist = length(v_world_pos - camera.camera_pos.xyz);
#if RAIN_GLINT
    if (base.a < 0.85 && dist < 4.5 && camera.weather_fx.x > 0.12) {
        vec2 cell = fract(vec2(v_uv.x * 42.0, v_uv.y * 18.0 + 3.8 * t)) - 0.5;
        float mask = smooth_edge(0.18, 0.04, length(cell * vec2(1.8, 0.75)));
        glint = vec3(0.78, 0.86, 0.96) * mask * camera.weather_fx.x * 0.45;
    }
#endif

    // Sum.
    vec3 lit = colour * diffuse_scale *
                   (ambient + lightning + point_sum + camera.sun_color.rgb * ndotl * 0.92 * shadow * contact + spot) +
               camera.sun_color.rgb * (specular + clear_coat) + sky_reflection + glint + emissive;

    // Haze, with low mist.
    float density = max(camera.fog_color.w, 0.000025) * 0.62;
    float mist = exp(-max(y + 115.0, 0.0) * 0.0085) * 0.14 * (1.0 - exp(-0.00025 * dist));
    float fog = clamp(1.0 - exp(-dist * density) + mist, 0.0, 0.88);
    vec3 hdr = mix(lit, camera.fog_color.rgb, fog);

    // Tone mapping: half way to the ACES filmic curve fit.
    vec3 xt = 0.95 * hdr;
    vec3 mapped = clamp(xt * (2.51 * xt + 0.03) / (xt * (2.43 * xt + 0.59) + 0.14), 0.0, 1.0);
    out_color = vec4(mix(hdr, mapped, 0.45), base.a);
}
