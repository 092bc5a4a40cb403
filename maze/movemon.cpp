#include "game/gameview.h"

#include <cstdlib>

namespace {

// The spot above the pen door: where monsters come out and eyes head for.
constexpr int32 door_x = 154;
constexpr int32 door_y = 138;
constexpr int32 home_distance = 8;  // eyes this close on both axes are home

// Leaving the pen: up the middle column, fast in the lower part.
constexpr int32 pen_column = 154;
constexpr int32 climb_fast_below = 169;
constexpr int32 out_of_pen_at = 141;

// The tunnel row and its slow zones at both ends.
constexpr int32 tunnel_y = 186;
constexpr int32 slow_left_below = 42;
constexpr int32 slow_right_above = 266;
constexpr int32 tunnel_budget = 4;

// The wraps at the tunnel's ends.
constexpr int32 wrap_left_at = 10;
constexpr int32 wrap_left_to = 290;
constexpr int32 wrap_right_above = 297;
constexpr int32 wrap_right_to = 18;

constexpr int32 phase_ticks = 50;  // roaming and chasing take turns
constexpr int32 flash_from = 35;   // frightened monsters flash from this many ticks left
constexpr int32 turn_cost = 2;     // pixels a steering monster loses to a turn

constexpr int32 eyes_speed = 16;
constexpr int32 penned_speed = 4;
constexpr int32 sideways_speed = 4;
constexpr int32 climb_fast_speed = 8;
constexpr int32 climb_slow_speed = 2;
constexpr int32 frightened_speed = 6;
constexpr int32 hunting_speeds[4] = { 9, 8, 7, 7 };  // roaming and chasing, by monster

struct penplace {
    int32 x { 0 };
    int32 y { 0 };
    int8 dir { 0 };
};

// Where eyes that reach home are put back into the pen.
constexpr penplace pen_places[4] = {
    { 154, 170, dir_down },
    { 138, 186, dir_up },
    { 154, 186, dir_up },
    { 170, 186, dir_up },
};

// Bits of a preference code.
constexpr int pref_vertical = 1;  // the vertical axis first
constexpr int pref_down = 2;      // down rather than up
constexpr int pref_right = 4;     // right rather than left

// The order a steering monster tries the directions in, by preference code.
constexpr char preference_orders[8][4] = {
    { dir_left, dir_up, dir_down, dir_right },
    { dir_up, dir_left, dir_right, dir_down },
    { dir_left, dir_down, dir_up, dir_right },
    { dir_down, dir_left, dir_right, dir_up },
    { dir_right, dir_up, dir_down, dir_left },
    { dir_up, dir_right, dir_left, dir_down },
    { dir_right, dir_down, dir_up, dir_left },
    { dir_down, dir_right, dir_left, dir_up },
};

int8 reverse(int8 dir)
{
    switch (dir) {
    case dir_up:
        return dir_down;
    case dir_down:
        return dir_up;
    case dir_left:
        return dir_right;
    case dir_right:
        return dir_left;
    }
    return dir;
}

int towards(int32 dx, int32 dy)
{
    return (dy > 0 ? pref_down : 0) | (dx > 0 ? pref_right : 0);
}

// Monster 0, and all eyes: the larger gap first.
int prefer0(int32 dx, int32 dy)
{
    return (std::abs(dy) > std::abs(dx) ? pref_vertical : 0) | towards(dx, dy);
}

// Monster 1: the smaller gap first, unless it is closed already.
int prefer1(int32 dx, int32 dy)
{
    const bool vertical = (std::abs(dx) > std::abs(dy) && dy != 0) || dx == 0;
    return (vertical ? pref_vertical : 0) | towards(dx, dy);
}

// Monster 2: as monster 0, but in the target's column sideways and then away.
int prefer2(int32 dx, int32 dy)
{
    if (dx == 0)
        return dy < 0 ? pref_down : 0;
    return prefer0(dx, dy);
}

// Monster 3: as monster 1, but in the target's row up and then away.
int prefer3(int32 dx, int32 dy)
{
    if (dy == 0)
        return dx < 0 ? pref_vertical | pref_right : pref_vertical;
    const bool vertical = std::abs(dx) > std::abs(dy) || dx == 0;
    return (vertical ? pref_vertical : 0) | towards(dx, dy);
}

using preferencerule = int (*)(int32 dx, int32 dy);
constexpr preferencerule preference_rules[4] = { prefer0, prefer1, prefer2, prefer3 };

bool inslowzone(const monster& m)
{
    return m.y == tunnel_y && (m.x < slow_left_below || m.x > slow_right_above);
}

void countfright(monster& m)
{
    if (m.blue <= 0)
        return;
    --m.blue;
    if (m.blue > 0) {
        m.look = m.blue > flash_from ? look_frightened : look_flashing;
        if (m.mode == mode_roaming || m.mode == mode_chasing)
            m.mode = mode_frightened;
    } else {
        m.look = look_normal;
        if (m.mode == mode_frightened)
            m.mode = mode_roaming;
    }
}

void comehome(monster& m, int index)
{
    m.speed = eyes_speed;
    if (std::abs(m.x - door_x) > home_distance || std::abs(m.y - door_y) > home_distance)
        return;
    m.x = pen_places[index].x;
    m.y = pen_places[index].y;
    m.dir = pen_places[index].dir;
    m.wait = 0;
    m.mode = mode_penned;
    m.look = look_normal;
}

void leavepen(monster& m)
{
    if (m.x != pen_column) {
        m.dir = m.x > pen_column ? dir_left : dir_right;
        m.speed = sideways_speed;
        return;
    }
    m.dir = dir_up;
    m.speed = m.y > climb_fast_below ? climb_fast_speed : climb_slow_speed;
    if (m.y <= out_of_pen_at) {
        m.mode = mode_roaming;
        m.wait = phase_ticks;
    }
}

void hunt(monster& m, int index)
{
    const int32 before = m.wait--;
    if (before < 0) {
        m.mode = m.mode == mode_roaming ? mode_chasing : mode_roaming;
        m.wait = phase_ticks;
        m.dir = reverse(m.dir);
    }
    m.speed = hunting_speeds[index];
}

// The three directions other than the way back, in this order; the first
// three when the direction is none of the four codes.
struct choices {
    char dir[3] {};
};

choices withoutreverse(const char (&order)[4], int8 dir)
{
    choices list {};
    int n = 0;
    for (char d : order) {
        if (d != reverse(dir) && n < 3)
            list.dir[n++] = d;
    }
    return list;
}

// The first of the choices that is open, or 0.
int8 firstopen(const choices& list, uint8 open)
{
    for (char d : list.dir) {
        if (d & open)
            return d;
    }
    return 0;
}

int8 roamchoice(int8 dir, uint8 open)
{
    constexpr char all[4] = { dir_up, dir_down, dir_left, dir_right };
    choices list = withoutreverse(all, dir);
    const long r1 = random();
    const long r2 = random();
    gameview::swap(&list.dir[r2 % 3], &list.dir[r1 % 3]);
    const int8 chosen = firstopen(list, open);
    return chosen != 0 ? chosen : dir;
}

int8 steerchoice(const monster& m, int index, int32 dx, int32 dy, uint8 open)
{
    const int rule = m.mode == mode_eyes ? 0 : index;
    const int code = preference_rules[rule](dx, dy);
    choices list = withoutreverse(preference_orders[code], m.dir);
    if (m.mode == mode_frightened)
        gameview::swap(&list.dir[0], &list.dir[2]);
    return firstopen(list, open);
}

// A steering monster turns only with more than the turn's cost left.
void turn(monster& m, int8 chosen, int32* budget)
{
    if (chosen == 0 || chosen == m.dir)
        return;
    if (*budget <= turn_cost) {
        *budget = 0;
        return;
    }
    *budget -= turn_cost;
    m.dir = chosen;
}

void moveon(monster& m, int32 budget)
{
    switch (m.dir) {
    case dir_up:
        m.y -= budget;
        break;
    case dir_down:
        m.y += budget;
        break;
    case dir_left:
        m.x -= budget;
        if (m.x <= wrap_left_at)
            m.x = wrap_left_to;
        break;
    case dir_right:
        m.x += budget;
        if (m.x > wrap_right_above)
            m.x = wrap_right_to;
        break;
    }
}

// The directions in which the monster's body box has room to move.
uint8 openings(const gameview& view, const monster& m)
{
    int32 up = 0;
    int32 down = 0;
    int32 leftward = 0;
    int32 rightward = 0;
    uint8 open = 0;
    view.chkspc(m.x, m.y, &up, &down, &leftward, &rightward, &open);
    return open;
}

// Up and down the pen's column, turning back at its ends.
void pace(const gameview& view, monster& m)
{
    const int32 before = m.wait--;
    if (before < 0)
        m.mode = mode_leaving;
    const uint8 open = openings(view, m);
    if (!(m.dir & open))
        m.dir = static_cast<int8>(open & (dir_up | dir_down));
    m.speed = penned_speed;
}

// Follows the mode the monster starts it in; a change of mode made here
// rules only from the budget on.
void modestep(const gameview& view, monster& m, int index)
{
    switch (m.mode) {
    case mode_eyes:
        comehome(m, index);
        break;
    case mode_penned:
        pace(view, m);
        break;
    case mode_leaving:
        leavepen(m);
        break;
    case mode_roaming:
    case mode_chasing:
        hunt(m, index);
        break;
    case mode_frightened:
        m.speed = frightened_speed;
        break;
    }
}

// At a cell boundary: the way on, by the mode the mode step left.
void choose(const gameview& view, monster& m, int index, int32* budget)
{
    const uint8 open = openings(view, m);
    const bool tohome = m.mode <= mode_eyes;
    const int32 dx = (tohome ? door_x : view.player.x) - m.x;
    const int32 dy = (tohome ? door_y : view.player.y) - m.y;
    switch (m.mode) {
    case mode_roaming:
        m.dir = roamchoice(m.dir, open);
        break;
    case mode_eyes:
    case mode_chasing:
    case mode_frightened:
        turn(m, steerchoice(m, index, dx, dy, open), budget);
        break;
    }
}

}

void gameview::movemon()
{
    for (int i = 0; i < 4; ++i) {
        monster& m = mon[i];
        m.ox = m.x;
        m.oy = m.y;
        countfright(m);
        modestep(*this, m, i);
        int32 budget = inslowzone(m) ? tunnel_budget : m.speed;
        gonextblock(&m.x, &m.y, m.dir, &budget);
        if (budget > 0) {
            choose(*this, m, i, &budget);
            moveon(m, budget);
        }
        m.draw = draw_erase | draw_paint;
    }
}
