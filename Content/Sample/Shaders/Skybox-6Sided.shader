// A sky of six textures, one per face of the sky cube, drawn face by face:
// pass k draws face k. Every pass runs the same program, which picks the
// face's texture by the direction's largest axis, so one program pair
// serves the six faces.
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
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
  Pass {
    Name "BACK"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
  Pass {
    Name "LEFT"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
  Pass {
    Name "RIGHT"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
  Pass {
    Name "UP"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
  Pass {
    Name "DOWN"
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Skybox6Sided.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Skybox6Sided.gles3.glsl) }
    }
  }
}
Fallback Off
}
