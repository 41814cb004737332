#pragma once
// Shared by the GL layer's sources: the "a device is current" flag, object
// labels and the mappings from our enums to GL values.
#include <cstdint>
#include <string_view>

#include <epoxy/gl.h>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gl_pipeline.hpp"
#include "corvane/gpu/misuse.hpp"

namespace corvane::gl::detail {

// Set while a GpuDevice has made (or adopted) the context current on this
// thread; cleared when that device goes.
bool context_ready();
void set_context_ready(bool ready);

// Labels a GL object for debuggers and the GL message log.
void label_object(GLenum kind, GLuint id, std::string_view label);

GLenum internal_format(TextureFormat f);
GLenum gl_compare(CompareFunction f);
GLenum gl_topology(Topology t);
GLenum gl_blend_factor(BlendFactor f);
GLenum gl_blend_op(BlendOperation op);

}  // namespace corvane::gl::detail
