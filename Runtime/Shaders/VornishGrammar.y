/* The Vornish grammar. The parser is pure (all its state is in the parse
 * context), reports "syntax error" and, once its stack has grown from 200
 * to 10000 entries, "memory exhausted"; both end the parse. */

%define api.pure full
%define api.prefix {vornish}
%define api.token.prefix {VT_}
%token-table
%lex-param {yyscan_t scanner}
%parse-param {Nuvra::Vornish::ParseContext* ctx} {yyscan_t scanner}

%code requires {
#include "Runtime/Shaders/VornishParseContext.h"
typedef void* yyscan_t;
}

%code {
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <cstring>
#include <strings.h>

int vornishlex(VORNISHSTYPE* value, yyscan_t scanner);
void vornisherror(Nuvra::Vornish::ParseContext* ctx, yyscan_t scanner, const char* message);

using namespace Nuvra::Vornish;

namespace
{
ShaderFloatValue Property(const char* name)
{
    return ShaderFloatValue{0.0f, Nuvra::GetShaderPropertyId(name)};
}

ShaderFloatValue Literal(float value)
{
    return ShaderFloatValue::Literal(value);
}

ShaderFloatValue Keyword(int value)
{
    return ShaderFloatValue::Literal(static_cast<float>(value));
}

int ToInt(float value)
{
    return SaturateToInt(value);
}
}
}

%union {
    float number;
    int value;
    char* text;
    struct { float value; int property; } floatValue;
}

%token SHADER PROPERTIES RANGE BIND BINDCHANNELS TAGS LOD SUBSHADER CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR
%token ON OFF SEPARATESPECULAR OFFSET NAME ZWRITE ZTEST ALPHATEST FOG STENCIL COLORMASK ALPHATOMASK CULL
%token MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS BLEND BLENDOP COLORMATERIAL COLOR LIGHTING
%token PASS GRABPASS USEPASS PROGRAM SUBPROGRAM GPUPROGRAMID SETTEXTURE
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN MODE DENSITY
%token REF READMASK WRITEMASK COMP COMPFRONT COMPBACK FAIL ZFAIL PASSFRONT FAILFRONT ZFAILFRONT
%token PASSBACK FAILBACK ZFAILBACK
%token FLOAT VECTOR MATRIX MATRIXHALF KEYWORDS CONSTBUFFER BINDCB SETBUFFER GPUPROGRAMINDEX
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT
%token <value> CULLMODE BLENDFACTOR BLENDOPERATION CMPFUNC STENCILOP MASK CHANNEL FOGMODE SOURCE TEXDIM
%token <value> TEXGENMODE CMMODE
%token <text> ID STRING BRACKETNAME
%token <number> NUMBER

%type <floatValue> value factor operation mask compare stencil_op cull switch
%type <value> on_off source scale combine_op combiner

%start shader

%%

shader
    : SHADER STRING { ctx->SetName($2); } '{' properties { ctx->m_Shader->m_Properties = std::move(ctx->m_Properties); } shader_items '}'
    ;

shader_items
    : %empty
    | shader_items category
    | shader_items subshader
    | shader_items fallback
    | shader_items custom_editor
    ;

category
    : CATEGORY '{' { ctx->Push(); } state_commands shader_items '}' { ctx->Pop(); }
    ;

subshader
    : SUBSHADER '{' { ctx->Push(); ctx->m_Passes.clear(); } passes '}' { ctx->EndSubShader(); }
    ;

fallback
    : FALLBACK STRING { ctx->m_Shader->m_Fallback = $2; ctx->m_Shader->m_FallbackOff = false; }
    | FALLBACK STRING ',' NUMBER { ctx->m_Shader->m_Fallback = $2; ctx->m_Shader->m_FallbackOff = false; }
    | FALLBACK OFF { ctx->m_Shader->m_Fallback.clear(); ctx->m_Shader->m_FallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { ctx->m_Shader->m_Dependencies.emplace_back($2, $4); }
    ;

custom_editor
    : CUSTOMEDITOR STRING { ctx->m_Shader->m_CustomEditor = $2; }
    ;

passes
    : state_commands pass
    | passes state_commands pass
    ;

pass
    : PASS '{' { ctx->BeginPass(); } state_commands texture_stages '}' { ctx->EndPass(); }
    | GRABPASS '{' { ctx->m_GrabPass = std::make_unique<ParserGrabPass>(); } grab_items '}'
        { ctx->m_Passes.push_back(std::move(ctx->m_GrabPass)); }
    | USEPASS STRING
        {
            auto usePass = std::make_unique<ParserUsePass>();
            usePass->m_Name = $2;
            ctx->m_Passes.push_back(std::move(usePass));
        }
    ;

grab_items
    : %empty
    | grab_items TAGS '{' tag_list '}' { ctx->MergeTags(ctx->m_GrabPass->m_Tags); }
    | grab_items NAME STRING
        {
            std::string name = $3;
            for (char& c : name)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            ctx->m_GrabPass->m_Name = std::move(name);
        }
    | grab_items STRING { ctx->m_GrabPass->m_TextureName = $2; }
    ;

properties
    : %empty
    | PROPERTIES '{' property_list '}'
    ;

property_list
    : %empty
    | property_list attributes ID '(' STRING ',' property_kind
    ;

property_kind
    : COLOR ')' '=' vector_default
        { ctx->AddProperty($<text>-3, $<text>-1, kPropertyColor); std::memcpy(ctx->m_Properties.back().m_DefaultValue, ctx->m_Vector, sizeof(ctx->m_Vector)); }
    | FLOAT ')' '=' vector_default
        { ctx->AddProperty($<text>-3, $<text>-1, kPropertyVector); std::memcpy(ctx->m_Properties.back().m_DefaultValue, ctx->m_Vector, sizeof(ctx->m_Vector)); }
    | VECTOR ')' '=' vector_default
        { ctx->AddProperty($<text>-3, $<text>-1, kPropertyVector); std::memcpy(ctx->m_Properties.back().m_DefaultValue, ctx->m_Vector, sizeof(ctx->m_Vector)); }
    | FLOAT ')' '=' NUMBER
        { ctx->AddProperty($<text>-3, $<text>-1, kPropertyFloat); ctx->m_Properties.back().m_DefaultValue[0] = $4; }
    | RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            ctx->AddProperty($<text>-3, $<text>-1, kPropertyRange);
            float* values = ctx->m_Properties.back().m_DefaultValue;
            values[0] = $9;
            values[1] = $3;
            values[2] = $5;
        }
    | TEXDIM ')' '=' STRING texture_block
        {
            ctx->AddProperty($<text>-3, $<text>-1, kPropertyTexture);
            ctx->m_Properties.back().m_DefaultTexture = $4;
            ctx->m_Properties.back().m_TextureDimension = $1;
        }
    ;

texture_block
    : %empty
    | '{' texture_options '}'
    ;

attributes
    : %empty { ctx->m_Attributes.clear(); }
    | attributes BRACKETNAME { ctx->m_Attributes.emplace_back($2); }
    ;

channel_bindings
    : BIND STRING ',' CHANNEL { ctx->AddChannelBinding($2, $4); }
    | channel_bindings BIND STRING ',' CHANNEL { ctx->AddChannelBinding($3, $5); }
    ;

tag_list
    : %empty { ctx->m_TagBlock.clear(); }
    | tag_list ID '=' ID { ctx->AddTagPair($2, $4); }
    | tag_list STRING '=' STRING { ctx->AddTagPair($2, $4); }
    ;

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER { ctx->Top().m_LOD = ToInt($2); }
    | NAME STRING
        {
            std::string name = $2;
            for (char& c : name)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            ctx->Top().m_Name = std::move(name);
        }
    | TAGS '{' tag_list '}' { ctx->MergeTags(ctx->Top().m_Tags); }
    | BINDCHANNELS '{' channel_bindings '}'
    | MATERIAL '{' { ctx->Push(); } material_items '}' { ctx->PopInto(); }
    | FOG '{' { ctx->Push(); } fog_items '}' { ctx->PopInto(); }
    | COLOR color { ctx->Top().m_Color = ctx->m_Color; }
    | LIGHTING on_off { ctx->Top().m_Lighting = $2 != 0; }
    | ALPHATOMASK switch { ctx->Top().m_AlphaToMask = ShaderFloatValue{$2.value, $2.property}; }
    | ZTEST compare { ctx->Top().m_DepthTest = ShaderFloatValue{$2.value, $2.property}; }
    | ZTEST ON { ctx->Top().m_DepthTest = Keyword(4); }
    | ZTEST OFF { ctx->Top().m_DepthTest = Keyword(0); }
    | ZWRITE switch { ctx->Top().m_DepthWrite = ShaderFloatValue{$2.value, $2.property}; }
    | COLORMATERIAL CMMODE { ctx->Top().m_ColorMaterial = $2; }
    | COLORMASK mask { ctx->Top().m_ColorMask = ShaderFloatValue{$2.value, $2.property}; }
    | ALPHATEST compare value
        {
            ctx->Top().m_AlphaTestFunction = ToInt($2.value);
            ctx->Top().m_AlphaTestValue = ShaderFloatValue{$3.value, $3.property};
        }
    | ALPHATEST ON value
        {
            ctx->Top().m_AlphaTestFunction = 8;
            ctx->Top().m_AlphaTestValue = ShaderFloatValue{$3.value, $3.property};
        }
    | ALPHATEST OFF { ctx->Top().m_AlphaTestFunction = 0; }
    | CULL cull { ctx->Top().m_Cull = ShaderFloatValue{$2.value, $2.property}; }
    | CULL OFF { ctx->Top().m_Cull = Keyword(0); }
    | BLEND factor factor ',' factor factor
        {
            ParserState& state = ctx->Top();
            state.m_SrcBlend = ShaderFloatValue{$2.value, $2.property};
            state.m_DstBlend = ShaderFloatValue{$3.value, $3.property};
            state.m_SrcBlendAlpha = ShaderFloatValue{$5.value, $5.property};
            state.m_DstBlendAlpha = ShaderFloatValue{$6.value, $6.property};
        }
    | BLEND factor factor
        {
            ParserState& state = ctx->Top();
            state.m_SrcBlend = state.m_SrcBlendAlpha = ShaderFloatValue{$2.value, $2.property};
            state.m_DstBlend = state.m_DstBlendAlpha = ShaderFloatValue{$3.value, $3.property};
        }
    | BLEND OFF
        {
            ParserState& state = ctx->Top();
            state.m_SrcBlend = state.m_SrcBlendAlpha = Keyword(1);
            state.m_DstBlend = state.m_DstBlendAlpha = Keyword(0);
        }
    | BLENDOP operation ',' operation
        {
            ctx->Top().m_BlendOp = ShaderFloatValue{$2.value, $2.property};
            ctx->Top().m_BlendOpAlpha = ShaderFloatValue{$4.value, $4.property};
        }
    | BLENDOP operation
        { ctx->Top().m_BlendOp = ctx->Top().m_BlendOpAlpha = ShaderFloatValue{$2.value, $2.property}; }
    | STENCIL '{' { ctx->Push(); } stencil_items '}' { ctx->PopInto(); }
    | SEPARATESPECULAR on_off { ctx->Top().m_SeparateSpecular = $2 != 0; }
    | OFFSET value ',' value
        {
            ctx->Top().m_OffsetFactor = ShaderFloatValue{$2.value, $2.property};
            ctx->Top().m_OffsetUnits = ShaderFloatValue{$4.value, $4.property};
        }
    | GPUPROGRAMID NUMBER { ctx->Top().m_GpuProgramID = ToInt($2); }
    | PROGRAM STRING '{' sub_programs '}' { ctx->EndProgram($2); }
    ;

fog_items
    : %empty
    | fog_items COLOR color { ctx->Top().m_FogColor = ctx->m_Color; }
    | fog_items MODE FOGMODE { ctx->Top().m_FogMode = $3; }
    | fog_items DENSITY value { ctx->Top().m_FogDensity = ShaderFloatValue{$3.value, $3.property}; }
    | fog_items RANGE value ',' value
        {
            ctx->Top().m_FogStart = ShaderFloatValue{$3.value, $3.property};
            ctx->Top().m_FogEnd = ShaderFloatValue{$5.value, $5.property};
        }
    ;

material_items
    : %empty
    | material_items AMBIENT color { ctx->Top().m_Ambient = ctx->m_Color; }
    | material_items DIFFUSE color { ctx->Top().m_Diffuse = ctx->m_Color; }
    | material_items SPECULAR color { ctx->Top().m_Specular = ctx->m_Color; }
    | material_items EMISSION color { ctx->Top().m_Emission = ctx->m_Color; }
    | material_items SHININESS value { ctx->Top().m_Shininess = ShaderFloatValue{$3.value, $3.property}; }
    ;

stencil_items
    : %empty
    | stencil_items REF value { ctx->Top().m_StencilRef = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items READMASK value { ctx->Top().m_StencilReadMask = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items WRITEMASK value { ctx->Top().m_StencilWriteMask = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items COMP compare { ctx->Top().m_Stencil.m_Compare = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items COMPFRONT compare { ctx->Top().m_StencilFront.m_Compare = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items COMPBACK compare { ctx->Top().m_StencilBack.m_Compare = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items PASS stencil_op { ctx->Top().m_Stencil.m_Pass = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items FAIL stencil_op { ctx->Top().m_Stencil.m_Fail = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items ZFAIL stencil_op { ctx->Top().m_Stencil.m_ZFail = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items PASSFRONT stencil_op { ctx->Top().m_StencilFront.m_Pass = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items FAILFRONT stencil_op { ctx->Top().m_StencilFront.m_Fail = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items ZFAILFRONT stencil_op { ctx->Top().m_StencilFront.m_ZFail = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items PASSBACK stencil_op { ctx->Top().m_StencilBack.m_Pass = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items FAILBACK stencil_op { ctx->Top().m_StencilBack.m_Fail = ShaderFloatValue{$3.value, $3.property}; }
    | stencil_items ZFAILBACK stencil_op { ctx->Top().m_StencilBack.m_ZFail = ShaderFloatValue{$3.value, $3.property}; }
    ;

texture_stages
    : %empty
    | texture_stages SETTEXTURE BRACKETNAME { ctx->m_Stages.push_back(ParserTextureStage{$3, {}}); }
    | texture_stages SETTEXTURE BRACKETNAME { ctx->m_Stages.push_back(ParserTextureStage{$3, {}}); } '{' stage_items '}'
    ;

stage_items
    : %empty
    | stage_items CONSTANTCOLOR color
    | stage_items COMBINE combiner
    | stage_items COMBINE combiner ',' combiner
    | stage_items MATRIX BRACKETNAME { ctx->AddStageMatrix($3); }
    ;

sub_programs
    : %empty { ctx->m_SubPrograms.clear(); }
    | sub_programs SUBPROGRAM STRING '{' { ctx->BeginSubProgram($3); } sub_program_items '}' { ctx->EndSubProgram(); }
    | sub_programs SUBPROGRAM '{' { ctx->BeginSubProgram(nullptr); } sub_program_items '}' { ctx->EndSubProgram(); }
    ;

sub_program_items
    : %empty
    | sub_program_items STRING
        {
            const size_t length = std::strlen($2);
            ctx->m_SubProgram.m_Code.assign($2, $2 + length);
        }
    | sub_program_items GPUPROGRAMINDEX NUMBER { ctx->m_SubProgram.m_ProgramIndex = ToInt($3); }
    | sub_program_items BIND STRING CHANNEL
        { ctx->m_SubProgram.BindChannel(Nuvra::GetChannelIndexByName($3), $4); }
    | sub_program_items FLOAT NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamFloat, ToInt($3), 1); }
    | sub_program_items VECTOR NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamFloat, ToInt($3), 4); }
    | sub_program_items VECTOR NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamFloat, ToInt($3), ToInt($5)); }
    | sub_program_items SCALARINT NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamInt, ToInt($3), 1); }
    | sub_program_items VECTORINT NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamInt, ToInt($3), ToInt($5)); }
    | sub_program_items SCALARBOOL NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamBool, ToInt($3), 1); }
    | sub_program_items VECTORBOOL NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamBool, ToInt($3), ToInt($5)); }
    | sub_program_items SCALARHALF NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamHalf, ToInt($3), 1); }
    | sub_program_items VECTORHALF NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamHalf, ToInt($3), ToInt($5)); }
    | sub_program_items SCALARSHORT NUMBER BRACKETNAME { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamShort, ToInt($3), 1); }
    | sub_program_items VECTORSHORT NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddVector($4, Nuvra::kShaderParamShort, ToInt($3), ToInt($5)); }
    | sub_program_items MATRIX NUMBER BRACKETNAME { ctx->m_SubProgram.AddMatrix($4, Nuvra::kShaderParamFloat, ToInt($3), 4); }
    | sub_program_items MATRIX NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddMatrix($4, Nuvra::kShaderParamFloat, ToInt($3), ToInt($5)); }
    | sub_program_items MATRIXHALF NUMBER BRACKETNAME { ctx->m_SubProgram.AddMatrix($4, Nuvra::kShaderParamHalf, ToInt($3), 4); }
    | sub_program_items MATRIXHALF NUMBER BRACKETNAME NUMBER
        { ctx->m_SubProgram.AddMatrix($4, Nuvra::kShaderParamHalf, ToInt($3), ToInt($5)); }
    | sub_program_items SETTEXTURE NUMBER BRACKETNAME TEXDIM NUMBER
        { ctx->m_SubProgram.m_Textures.push_back({$4, ToInt($3), ToInt($6), $5}); }
    | sub_program_items SETTEXTURE NUMBER BRACKETNAME TEXDIM
        { ctx->m_SubProgram.m_Textures.push_back({$4, ToInt($3), ToInt($3), $5}); }
    | sub_program_items SETTEXTURE BRACKETNAME TEXDIM
        {
            const int count = static_cast<int>(ctx->m_SubProgram.m_Textures.size());
            ctx->m_SubProgram.m_Textures.push_back({$3, count, count, $4});
        }
    | sub_program_items KEYWORDS '{' strings '}'
        {
            ctx->m_SubProgram.m_Keywords.Reset();
            for (const std::string& keyword : ctx->m_StringList)
                ctx->m_SubProgram.m_Keywords.Enable(Nuvra::ShaderKeywordMap::Create(keyword.c_str()));
        }
    | sub_program_items CONSTBUFFER STRING NUMBER
        { ctx->m_SubProgram.m_ConstantBuffers.push_back({$3, ToInt($4), {}, {}}); }
    | sub_program_items BINDCB STRING NUMBER
        { ctx->m_SubProgram.m_ConstantBufferBindings.push_back({$3, ToInt($4)}); }
    | sub_program_items SETBUFFER NUMBER BRACKETNAME
        { ctx->m_SubProgram.m_Buffers.push_back({$4, ToInt($3)}); }
    ;

strings
    : %empty { ctx->m_StringList.clear(); }
    | strings STRING { ctx->m_StringList.emplace_back($2); }
    ;

texture_options
    : %empty
    | texture_options TEXDIM
    | texture_options TEXGEN TEXGENMODE { ctx->Warning("Fixed function TexGen used; it doesn't do anything now"); }
    | texture_options MATRIX BRACKETNAME
        { ctx->Warning(Nuvra::FormatString("Fixed function texture matrix '%s' used; they don't do anything now", $3).c_str()); }
    | texture_options LIGHTMAPMODE
    ;

combiner
    : source combine_op source scale
        {
            if ($2 == 1) ctx->Warning("Support for SetTexture combiner +- has been removed");
            if ($2 == 2) ctx->Warning("Support for SetTexture combiner dot3 has been removed");
            if ($2 == 3) ctx->Warning("Support for SetTexture combiner dot3rgba has been removed");
            $$ = 0;
        }
    | source scale { $$ = 0; }
    | source '*' source scale { $$ = 0; }
    | source '*' source '+' source scale { $$ = 0; }
    | source '*' source '+' '-' source scale
        { ctx->Warning("Support for SetTexture combiner *+- has been removed"); $$ = 0; }
    | source '*' source '-' source scale
        { ctx->Warning("Support for SetTexture combiner *- has been removed"); $$ = 0; }
    ;

source
    : ONE '-' SOURCE { $$ = $3; }
    | SOURCE { $$ = $1; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combine_op
    : '+' { $$ = 0; }
    | '+' '-' { $$ = 1; }
    | '-' { $$ = 0; }
    | DOT3 { $$ = 2; }
    | DOT3RGBA { $$ = 3; }
    | LERP '(' SOURCE ')' { $$ = 0; }
    ;

value
    : NUMBER { $$.value = $1; $$.property = -1; }
    | BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    ;

factor
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | BLENDFACTOR { $$.value = static_cast<float>($1); $$.property = -1; }
    ;

operation
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | BLENDOPERATION { $$.value = static_cast<float>($1); $$.property = -1; }
    ;

mask
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | MASK { $$.value = static_cast<float>($1); $$.property = -1; }
    | OFF { $$.value = 0; $$.property = -1; }
    ;

compare
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | CMPFUNC { $$.value = static_cast<float>($1); $$.property = -1; }
    ;

stencil_op
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | STENCILOP { $$.value = static_cast<float>($1); $$.property = -1; }
    ;

cull
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | CULLMODE { $$.value = static_cast<float>($1); $$.property = -1; }
    ;

switch
    : BRACKETNAME { $$.value = 0; $$.property = Nuvra::GetShaderPropertyId($1); }
    | ON { $$.value = 1; $$.property = -1; }
    | OFF { $$.value = 0; $$.property = -1; }
    ;

on_off
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

color
    : '(' value ',' value ',' value ',' value ')'
        {
            ctx->m_Color = ShaderVectorValue{};
            ctx->m_Color.m_Components[0] = ShaderFloatValue{$2.value, $2.property};
            ctx->m_Color.m_Components[1] = ShaderFloatValue{$4.value, $4.property};
            ctx->m_Color.m_Components[2] = ShaderFloatValue{$6.value, $6.property};
            ctx->m_Color.m_Components[3] = ShaderFloatValue{$8.value, $8.property};
        }
    | '(' value ',' value ',' value ')'
        {
            ctx->m_Color = ShaderVectorValue{};
            ctx->m_Color.m_Components[0] = ShaderFloatValue{$2.value, $2.property};
            ctx->m_Color.m_Components[1] = ShaderFloatValue{$4.value, $4.property};
            ctx->m_Color.m_Components[2] = ShaderFloatValue{$6.value, $6.property};
            ctx->m_Color.m_Components[3] = Literal(1.0f);
        }
    | BRACKETNAME
        {
            ctx->m_Color = ShaderVectorValue{};
            ctx->m_Color.m_PropertyID = Nuvra::GetShaderPropertyId($1);
        }
    ;

vector_default
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')'
        { ctx->m_Vector[0] = $2; ctx->m_Vector[1] = $4; ctx->m_Vector[2] = $6; ctx->m_Vector[3] = $8; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')'
        { ctx->m_Vector[0] = $2; ctx->m_Vector[1] = $4; ctx->m_Vector[2] = $6; ctx->m_Vector[3] = 1.0f; }
    ;

%%

void vornisherror(Nuvra::Vornish::ParseContext* ctx, yyscan_t, const char* message)
{
    ctx->Error(std::string("Parse error: ") + message);
}

namespace Nuvra::Vornish
{
const char* GetTokenName(int token)
{
    return yytname[YYTRANSLATE(token)];
}
} // namespace Nuvra::Vornish
