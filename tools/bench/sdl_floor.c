// The floor of any program built on SDL: SDL's video started as the game
// starts it, one borderless window the size of the screen made, one frame
// put into it through SDL's window surface, then nothing until it is told to
// end. Nothing is decoded and nothing composed; a picture that is not one
// flat colour, so that startup-bench counts it as settled.
//   gcc -O2 sdl_floor.c -o sdl_floor $(pkg-config --cflags --libs sdl2)
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // As the game does: no compose table, no session bus, no accelerated surface.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Rect screen;
    SDL_GetDisplayBounds(0, &screen);
    SDL_Window* window = SDL_CreateWindow("floor", screen.x, screen.y, screen.w, screen.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface) {
        return 1;
    }
    for (int y = 0; y < surface->h; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)surface->pixels + (size_t)y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            row[x] = 0xFF000000u | (uint32_t)(y & 0xFF) << 8 | (uint32_t)(x & 0xFF);
        }
    }
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
    }
    SDL_Quit();
    return 0;
}
