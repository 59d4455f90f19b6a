#pragma once
// The start-up scene (index 0 of the scene table, loaded at launch):
//
//   Startup Camera     clears to the start-up backdrop
//   Startup Canvas     the title
//   Start-up Flow      flowManager, watching the consent gate
//   Consent Panel      GDPRScript and a "checking your privacy choices" note;
//                      inactive until the flow shows it
//   AdsManager         AdsManagerVantor with its full-screen LoadingPanel,
//                      configured from nwg::Settings; inactive until the flow
//                      shows it, then kept across scenes
//   Splash             LoadingSplash (bar and percentage), loading the logo
//                      splash scene after 8 s; inactive until the flow shows it
//
// The logo splash scene ("LogoSplash") holds SpalshScreen, which goes on to
// "MainMenu".
namespace nw {
class World;
}

namespace nwc {

inline constexpr const char* kLogoSplashSceneName = "LogoSplash";

void build_startup_scene(nw::World& w);
void build_logo_splash_scene(nw::World& w);

}  // namespace nwc
