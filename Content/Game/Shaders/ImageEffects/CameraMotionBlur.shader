// Camera motion blur. Pass 0 writes each pixel's screen motion since the
// previous frame into the velocity buffer; 2 and 3 reduce it to tiles and
// their neighbourhoods; 4, 5, 6 and 7 blur the frame; 1 shows the velocities.
Shader "Hidden/Game/CameraMotionBlur" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
}
SubShader {
  // 0: velocity from depth and the two frames' matrices
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, VELOCITY) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, VELOCITY) }
    }
  }
  // 1: the velocity buffer as colours
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, DEBUG_VIEW) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, DEBUG_VIEW) }
    }
  }
  // 2: tile maximum of the velocity buffer
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, TILE_MAX) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, TILE_MAX) }
    }
  }
  // 3: 3 x 3 neighbourhood maximum of the tiles
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, NEIGHBOUR_MAX) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, NEIGHBOUR_MAX) }
    }
  }
  // 4: tiled reconstruction weighted by depth
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, RECONSTRUCT) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, RECONSTRUCT) }
    }
  }
  // 5: per-pixel blur along each pixel's own velocity
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, PER_PIXEL) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, PER_PIXEL) }
    }
  }
  // 6: one blur vector for the whole frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, CAMERA_VECTOR) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, CAMERA_VECTOR) }
    }
  }
  // 7: tiled reconstruction weighted by velocity only
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, RECONSTRUCT_PLAIN) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, CameraMotionBlur.gles3.glsl, RECONSTRUCT_PLAIN) }
    }
  }
}
Fallback Off
}
