/*
 * Runs a real TLS server on loopback with a freshly made certificate that chains to no trusted
 * root, and checks that the shared session refuses it. The certificate and key go to the temporary
 * folder first, because the server loads both when it is constructed. The server then listens on
 * its own thread while the test starts one request and waits for its completion block, which
 * reports through captured locals.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <thread>

#include "os/net/URLError.h"
#include "os/net/URLSession.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace os {
namespace {

// A throw-away self-signed certificate for 127.0.0.1, written as PEM files.
bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    if (!key || !cert) return false;
    // The version field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so a refusal can't be blamed on the dates.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate, which makes it
    // self-signed.
    X509_set_issuer_name(cert, name);
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    std::FILE* c = std::fopen(certPath.c_str(), "wb");
    std::FILE* k = std::fopen(keyPath.c_str(), "wb");
    ok = ok && c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(TLSTest, AnUntrustedCertificateIsRefused) {
    std::string cert = Sandbox::temporaryPath() + "/cert.pem", key = Sandbox::temporaryPath() + "/key.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_timeout(0);
    std::atomic<int> served{0};
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    long code = 0;
    // Starts as true so that a completion block that did not run fails the test.
    bool gotData = true;
    URLSession::sharedSession()
        ->dataTaskWithURL(URL::URLWithString("https://127.0.0.1:" + std::to_string(port) + "/"),
                          [&](std::optional<Data> d, Ref<URLResponse>, std::optional<Error> e) {
                              gotData = d.has_value();
                              code = e ? e->code : 0;
                          })
        ->resume();
    ASSERT_TRUE(testing::waitForIdle());
    server.stop();
    thread.join();
    EXPECT_FALSE(gotData);
    EXPECT_EQ(code, URLErrorCode::ServerCertificateUntrusted);
    // Zero shows that the refusal came before the request reached the route, not after a reply was
    // thrown away.
    EXPECT_EQ(served, 0);
}

}  // namespace
}  // namespace os
