# Adds the HUD's two pip rows and its upgrade notice feed to Panel_Hud.json
# (once: a run on a HUD that has them changes nothing).
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../Content/Game/Resources')
UI='Resources/UI/UiAtlas.json#uiAtlas'
FONT={"asset": "Resources/UI/DejaVuSans.json#dejavuSans"}

def go(id, name, comps, children=(), active=True, pos=None):
    t={"id": id+"Transform","class":"Transform"}
    if pos: t["fields"]={"m_LocalPosition":pos}
    o={"id":id,"class":"GameObject","name":name,"fields":{"m_IsActive":active,"m_Layer":5},"components":[t]+list(comps)}
    if children: o["children"]=list(children)
    return o

def sprite(id, name, w, h, depth, color=(1,1,1,1), pivot=4):
    return {"id":id,"class":"ScriptBehaviour","script":"Kite.KiteSprite","fields":{
        "color":list(color),"pivot":pivot,"width":w,"height":h,"depth":depth,"atlas":{"asset":UI},"spriteName":name}}

def label(id, depth, text, size=20, w=60, h=30, color=(1,1,1,1)):
    return {"id":id,"class":"ScriptBehaviour","script":"Game.UILabel","fields":{
        "color":list(color),"pivot":4,"width":w,"height":h,"depth":depth,"mFontSize":size,"mCrispness":2,"mOverflow":3,
        "mText":text,"mTrueTypeFont":FONT}}

def ref(id): return {"ref":id}

def pip_row(id, name, mode, pos, colour):
    return go(id, name, [{"id":id+"Script","class":"ScriptBehaviour","script":"Game.PipCounter","fields":{
        "mode":mode,"rowWidth":150,"spacing":6,"pipPrefab":{"asset":"Resources/UI/Pip.json#pip"},
        "filledSprite":"White","emptySprite":"Black","markedSprite":"Red",
        "rowObject":ref(id+"Row"),"emptyObject":ref(id+"Empty"),"altObject":ref(id+"Alt"),
        "flashObject":ref(id+"Flash"),"flashFirst":0.2,"flashTotal":0.5}}],
        [go(id+"Row","Row",[sprite(id+"RowSprite","White",156,36,2000,(0,0,0,0.35),pivot=5 if mode else 3)],
            pos=[3 if not mode else -3,0,0]),
         go(id+"Empty","Empty",[label(id+"EmptyLabel",2001,"0",color=colour)],active=False,pos=[20 if not mode else -20,0,0]),
         go(id+"Alt","Alternative",[label(id+"AltLabel",2001,"\u221e",color=colour)],active=False,pos=[20 if not mode else -20,0,0]),
         go(id+"Flash","Flash",[sprite(id+"FlashSprite","White",160,40,2020,(1,1,1,0.6),pivot=5 if mode else 3)],active=False)],
        pos=pos)

p=os.path.join(ROOT,'Prefabs/Panel_Hud.json')
hud=json.load(open(p))
root=hud['objects'][0]
names={c['id'] for c in root['children']}
if 'hudPipsFirst' not in names:
    root['children'].append(pip_row('hudPipsFirst','Pips First',0,[-560,500,0],(1,0.85,0.3,1)))
    root['children'].append(pip_row('hudPipsSecond','Pips Second',1,[-180,500,0],(0.5,0.8,1,1)))
    f='hudNoticeFeed'
    root['children'].append(go(f,"Notice Feed",[{"id":f+"Script","class":"ScriptBehaviour","script":"Game.UpgradeNoticeFeed","fields":{
        "background":ref(f+"BackSprite"),"addDelay":0.5,"delayedWait":1.5,"betweenWait":0.3,
        "kindThreeColour":[0.95,0.6,0.2,1],"kindFourColour":[0.7,0.4,1,1],"kindTwoColour":[0.3,0.8,1,1],
        "kindFiveColour":[0.4,1,0.5,1],"grid":ref(f+"GridScript"),"entryName":"Entry","specialEntryName":"Entry Special",
        "entryPrefab":{"asset":"Resources/UI/NoticeEntry.json#noticeEntry"},"entryWidth":60,"margin":35,"delayInstant":1,
        "minimumWidth":112}}],
        [go(f+"Back","Background",[sprite(f+"BackSprite","White",112,70,300,(0.05,0.05,0.1,0.75),pivot=3)]),
         go(f+"Grid","Grid",[{"id":f+"GridScript","class":"ScriptBehaviour","script":"Kite.KiteGrid","fields":{
             "arrangement":0,"maxPerLine":0,"cellWidth":60,"cellHeight":60,"sorting":1,"hideInactive":0}}],pos=[65,0,0])],
        pos=[200,640,0]))
    with open(p,'w') as fh:
        json.dump(hud, fh, indent=2, ensure_ascii=False); fh.write("\n")
