#include "game/ai/FatherHandler.h"

#include "engine/core/Log.h"

void FatherHandler::GetPizza() {
  isGoingforPizza = true;
  engine::Log::Info("Father is Going for pizza");
}
