// SPDX-License-Identifier: Apache-2.0

#include "gui/ItalianTranslation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// The window always speaks Italian, so its tests see it as the operator does:
// the core's texts through their Italian translation.
class ItalianEnvironment : public ::testing::Environment {
public:
    void SetUp() override { italian_ = std::make_unique<ItalianLanguage>(); }
    void TearDown() override { italian_.reset(); }

private:
    std::unique_ptr<ItalianLanguage> italian_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ItalianEnvironment);
} // namespace
