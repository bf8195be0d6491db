#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ThrowawayServer.h"

// A suite over the pair of encryption servers, started once for all its tests: a test skips
// without the server programs and fails when a server did not start.
class EncryptionServersTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { servers_ = std::make_unique<TEncryptionServers>(); }
  static void TearDownTestSuite() { servers_.reset(); }
  void SetUp() override {
    if (servers_->Encrypting.ProgramsMissing()) GTEST_SKIP() << "no PostgreSQL server programs";
    ASSERT_TRUE(servers_->Encrypting.Running()) << servers_->Encrypting.Failure().toStdString();
    ASSERT_TRUE(servers_->Plain.Running()) << servers_->Plain.Failure().toStdString();
  }

  static inline std::unique_ptr<TEncryptionServers> servers_;
};
