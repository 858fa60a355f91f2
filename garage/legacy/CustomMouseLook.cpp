/*
 * Turns the drags of one tracked finger into camera pitch and body yaw. Each frame the touches are
 * read first and may change rightFingerId and lookInput; while a finger is tracked, the turn is
 * then applied from lookInput. Start has to run before touches are judged, since it supplies the
 * half-screen width.
 */
#include "garage/legacy/CustomMouseLook.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"

void CustomMouseLook::Start() {
    rightFingerId = -1;
    halfScreenWidth = Engine::Application::ScreenWidth() / 2;
}

void CustomMouseLook::Update() {
    GetTouchInput();
    if (rightFingerId != -1) LookAround();
}

void CustomMouseLook::GetTouchInput() {
    for (const Engine::Touch& touch : Engine::Input::Touches()) {
        switch (touch.Phase) {
            case Engine::TouchPhase::Began:
                // A touch exactly on the middle counts as left, and a second finger cannot take
                // over from a tracked one.
                if (touch.Position.x > static_cast<float>(halfScreenWidth) && rightFingerId == -1)
                    rightFingerId = touch.FingerId;
                break;
            case Engine::TouchPhase::Moved:
                if (touch.FingerId == rightFingerId)
                    lookInput = touch.DeltaPosition * cameraSensitivity * Engine::Time::DeltaTime();
                break;
            case Engine::TouchPhase::Stationary:
                // lookInput keeps its value between frames, so without this a resting finger would
                // go on turning the view.
                if (touch.FingerId == rightFingerId) lookInput = Engine::Vector2::Zero();
                break;
            case Engine::TouchPhase::Ended:
            case Engine::TouchPhase::Canceled:
                if (touch.FingerId == rightFingerId) {
                    rightFingerId = -1;
                    Engine::Log::Info("Stopped tracking right finger");
                }
                break;
        }
    }
}

void CustomMouseLook::LookAround() {
    cameraPitch = Engine::Mathf::Clamp(cameraPitch - lookInput.y, -90.0f, 90.0f);
    if (auto* camera = cameraTransform.Get()) camera->SetLocalRotation(Engine::Quaternion::Euler(cameraPitch, 0, 0));
    transform()->Rotate(Engine::Vector3::Up(), lookInput.x, Engine::Transform::Space::Self);
}
