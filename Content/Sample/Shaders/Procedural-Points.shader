// Points without a mesh: each vertex reads its clip-space position from the
// storage buffer "_Points" (a compute buffer the material holds) by its
// vertex index, so an indirect draw decides how many there are. It needs
// GLSL ES 3.10; under OpenGL ES 2.0, where indirect draws are refused, the
// second sub-shader stands in and puts nothing on screen (it carries an
// OpenGL ES 3 program too, so that no device finds it unsupported).
Shader "Sample/Procedural Points" {
Properties {
  _Color ("Color", Color) = (1,0,1,1)
}
SubShader {
  Pass {
    ZWrite Off
    ZTest Always
    Cull Off
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles31, ProceduralPoints.gles31.glsl) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles31, ProceduralPoints.gles31.glsl) }
    }
  }
}
SubShader {
  Pass {
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ProceduralPointsNone.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles, ProceduralPointsNone.gles.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ProceduralPointsNone.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles, ProceduralPointsNone.gles.glsl) }
    }
  }
}
Fallback Off
}
