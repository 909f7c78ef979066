#pragma once
// A whole-application launch on the headless host against the fixture back end: every subsystem
// installed, waiting until the start-up gate has opened.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/InstallList.h"
#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/host/HeadlessHost.h"
#include "os/testing/Testing.h"

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        zvInstallAll(ZVInstaller::shared());
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { gateOpened = true; }, ZCRemoteConfiguration::ZCABTestLoadedNotification());
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZVLogSetup::detachLoggers();
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    std::unique_ptr<os::HeadlessHost> launch(os::HeadlessHost::Options options = {}) {
        delegate = os::make<ZVAppDelegate>();
        auto host = std::make_unique<os::HeadlessHost>(delegate, std::move(options));
        host->launch();
        for (int i = 0; i < 200 && !gateOpened; ++i) {
            os::testing::waitForIdle();
            host->runUntilIdle();
        }
        os::testing::waitForIdle();
        return host;
    }

    // The next launch over the same sandbox and back end, after the host before it terminated;
    // `prepare` runs once the process-wide state is fresh, before the launch.
    std::unique_ptr<os::HeadlessHost> relaunch(const std::function<void()>& prepare = {}) {
        os::testing::waitForIdle();
        os::resetAllSingletons();
        ZVInstaller::reset();
        zvInstallAll(ZVInstaller::shared());
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        server.clearRequests();
        gateOpened = false;
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { gateOpened = true; }, ZCRemoteConfiguration::ZCABTestLoadedNotification());
        if (prepare) prepare();
        return launch();
    }

    os::testing::FixtureServer server;
    os::Ref<ZVAppDelegate> delegate;
    bool gateOpened = false;
};
