// A sky of six textures, one per face of the sky cube, drawn face by face:
// pass k draws face k. Every pass builds the same program source with its
// face's keyword, which names the one texture the face reads: a program
// that chose among the six per pixel would pay for all six reads where a
// software rasteriser runs both sides of every branch.
Shader "Skybox/6 Sided" {
Properties {
  _Tint ("Tint", Color) = (1, 1, 1, 1)
  _FrontTex ("Front (+Z)", 2D) = "white" {}
  _BackTex ("Back (-Z)", 2D) = "white" {}
  _LeftTex ("Left (+X)", 2D) = "white" {}
  _RightTex ("Right (-X)", 2D) = "white" {}
  _UpTex ("Up (+Y)", 2D) = "white" {}
  _DownTex ("Down (-Y)", 2D) = "white" {}
}
SubShader {
  Tags { "Queue"="Background" "RenderType"="Background" }
  Pass {
    Name "FRONT"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_FRONT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_FRONT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_FRONT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_FRONT) }
    }
  }
  Pass {
    Name "BACK"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_BACK) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_BACK) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_BACK) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_BACK) }
    }
  }
  Pass {
    Name "LEFT"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_LEFT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_LEFT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_LEFT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_LEFT) }
    }
  }
  Pass {
    Name "RIGHT"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_RIGHT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_RIGHT) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_RIGHT) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_RIGHT) }
    }
  }
  Pass {
    Name "UP"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_UP) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_UP) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_UP) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_UP) }
    }
  }
  Pass {
    Name "DOWN"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_DOWN) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_DOWN) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl, SKY_FACE_DOWN) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl, SKY_FACE_DOWN) }
    }
  }
}
Fallback Off
}
