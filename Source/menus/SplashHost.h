#pragma once

// What the splash widget needs of the program that shows it: how many pictures the settings ask for, and
// the splash loop to move on and end. The program installs itself before it loads "Splashes.xml"; without
// a host the widget counts no pictures and ends at once.
class SplashHost {
public:
    virtual ~SplashHost() = default;
    virtual int NumOfSplashes() const = 0;
    virtual void SetSplashState(int state) = 0;
    virtual void EndSplashLoop() = 0;
    // In a window the fades darken the picture itself; full screen they are left to the side borders.
    virtual bool Windowed() const = 0;
};

void SetSplashHost(SplashHost* host);
SplashHost* GetSplashHost();
