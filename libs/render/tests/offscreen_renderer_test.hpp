#pragma once
// A test fixture holding one offscreen renderer of W × H on the shared test
// device, made before each test and dropped after it (the device is made
// current again for the next one).
#include <cstdint>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "corvane/render/renderer.hpp"
#include "corvane/testing/gl_device.hpp"

namespace corvane::test {

template <std::uint32_t W, std::uint32_t H>
class OffscreenRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(test_gpu_device(), nullptr);
        auto device = adopt_test_device();
        ASSERT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), W, H);
        ASSERT_TRUE(r.has_value()) << r.error().text;
        renderer_.emplace(std::move(*r));
    }
    void TearDown() override {
        renderer_.reset();
        test_gpu_device();
    }

    Renderer& r() { return *renderer_; }

private:
    std::optional<Renderer> renderer_;
};

}  // namespace corvane::test
