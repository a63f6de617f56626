// One game tick: every gameplay step in its fixed order (the game mode's idle step in
// game_flow runs it, then acts on what it returns).
#pragma once

// Returns true when the hero's death sequence is over and the game goes back to the menu; the
// rest of that tick is skipped.
bool run_game_tick();
