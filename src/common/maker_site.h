#pragma once
// The maker's domain: the web site, the support address and the news
// ticker's file all live under it, so a move is one change here.

#include <string>
#include <string_view>

namespace quillrush {

inline constexpr std::string_view kMakerDomain = "glyphmoorlabs.example";

// The maker's web server.
inline std::string MakerWebHost() { return "www." + std::string(kMakerDomain); }

}  // namespace quillrush
