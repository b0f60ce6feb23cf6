// citydrive: the game. A window when there is a display, else (or with --headless) the same
// game without window or sound device.
#include <cstdio>

#include "app/DemoTour.h"
#include "app/FreeRideFlow.h"
#include "app/GameWindow.h"
#include "app/HeadlessLoop.h"
#include "app/OnlineMeeting.h"
#include "app/Options.h"
#include "app/ProgressStore.h"
#include "app/StartPlace.h"
#include "app/StartTimeOfDay.h"
#include "app/StartTuning.h"
#include "content/ContentRegistry.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalServices.h"
#include "game/online/PhotonMatchmaker.h"

int main(int argc, char** argv) {
  engine::Check::SetMode(engine::Check::GameMode());
  int exitCode = 0;
  std::optional<app::Options> options = app::ParseOptions(argc, argv, exitCode);
  if (!options) {
    return exitCode;
  }
  std::optional<std::filesystem::path> progressFile;
  try {
    // The store has to be installed before the quality level is set and before
    // LocalServices::Install, which is given the dereferenced Prefs::Current(). A wrong path ends
    // the run here; a file that cannot be opened gives an empty progressFile and the game goes on.
    progressFile = app::InstallProgressStore(options->prefsPath);
  } catch (const engine::PrefsPathError& e) {
    std::fprintf(stderr, "citydrive: %s (--prefs or CITYDRIVE_PREFS)\n", e.what());
    return 2;
  }
  if (options->quality) {
    // Find does not return a negative index here, as the parser has refused unknown names.
    engine::QualitySettings::SetLevel(engine::QualitySettings::Find(*options->quality));
  }
  engine::Log::Info("Content is read from " + engine::Resources::Root().string());
  engine::Engine engine;
  // With the memory store in use the first two paths are empty, so the services are given no
  // progress file and no folder beside it.
  engine::LocalServices::Install(
      {progressFile.value_or(std::filesystem::path()),
       progressFile ? progressFile->parent_path() : std::filesystem::path(),
       engine::Resources::Root(), options->analyticsOff},
      *engine::Prefs::Current());
  content::RegisterAll();
  // Stored before the first scene is loaded, so cars spawned later can show it; a refused text
  // stops the game before a frame runs.
  if (options->tuning) {
    if (std::string problem = app::StoreStartTuning(*options->tuning); !problem.empty()) {
      std::fprintf(stderr, "citydrive: --tuning: %s\n", problem.c_str());
      return 2;
    }
  }
  // The main menu first; a start place goes straight to the city.
  engine::SceneManager::Current().LoadScene(
      options->startAt ? engine::SceneManager::BuildIndexOf("City") : 0);
  app::DemoTour* tour = options->demo ? &engine.AddSystem<app::DemoTour>() : nullptr;
  app::StartPlace* start =
      options->startAt ? &engine.AddSystem<app::StartPlace>(*options->startAt) : nullptr;
  // Without a frame budget the headless demo ends with its tour.
  const bool untilTourEnds = tour && options->headless && !options->frames;
  // Captures raw pointers by value, null when their flag is absent. They point at systems added to
  // engine, which outlives both loops.
  app::StopCheck stop = [tour, start, untilTourEnds]() -> std::optional<int> {
    // Comes ahead of the quit test, so an unknown place gives exit code 2 even if a quit was asked
    // for in the same frame.
    if (start && start->Failure()) {
      return start->Failure();
    }
    if (engine::Application::QuitRequested()) {
      return 0;
    }
    // untilTourEnds is true only when tour is set, so the pointer is not null here.
    return untilTourEnds && tour->Done() ? std::optional<int>(0) : std::nullopt;
  };
  // Set before a frame runs, as OnlineMeeting connects from its first OnInput with a live scene.
  if (options->server) {
    game::PhotonMatchmaker::Settings().serverAddress = *options->server;
  }
  if (options->meet) {
    engine.AddSystem<app::OnlineMeeting>();
  }
  if (options->freeRide) {
    engine.AddSystem<app::FreeRideFlow>();
  }
  if (options->timeOfDay) {
    engine.AddSystem<app::StartTimeOfDay>(*options->timeOfDay);
  }
  int result = options->headless ? app::RunHeadless(engine, *options, stop)
                                 : app::RunWindowed(engine, *options, stop);
  // The analytics writer thread finishes its lines before anything static goes away.
  engine::Analytics::SetCurrent(nullptr);
  return result;
}
