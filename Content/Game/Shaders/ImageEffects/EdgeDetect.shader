// Outlines, one pass a mode: 0 and 1 compare depth and normals (a triangle
// of samples, a diagonal cross), 2 and 3 take the depth's gradient (3 only on
// the nearer side), 4 the frame's luminance gradient. The background can
// fade to a colour.
Shader "Hidden/Game/EdgeDetect" {
Properties {
  _MainTex ("MainTex", 2D) = "white" {}
}
SubShader {
  // 0: depth and normals, triangle
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, TRIANGLE_NORMALS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, TRIANGLE_NORMALS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, TRIANGLE_NORMALS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, TRIANGLE_NORMALS) }
    }
  }
  // 1: depth and normals, cross
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, CROSS_NORMALS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, CROSS_NORMALS) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, CROSS_NORMALS) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, CROSS_NORMALS) }
    }
  }
  // 2: depth gradient
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, SOBEL_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, SOBEL_DEPTH) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, SOBEL_DEPTH) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, SOBEL_DEPTH) }
    }
  }
  // 3: depth gradient, thin
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, SOBEL_THIN) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, SOBEL_THIN) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, SOBEL_THIN) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, SOBEL_THIN) }
    }
  }
  // 4: luminance gradient
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, LUMINANCE) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, LUMINANCE) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, EdgeDetect.gles.glsl, LUMINANCE) }
      SubProgram "gles3 " { $PROGRAM(gles3, EdgeDetect.gles3.glsl, LUMINANCE) }
    }
  }
}
Fallback Off
}
