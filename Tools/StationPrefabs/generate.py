# The stations' option prefabs (Prefabs/Shop) and the paid-station room
# (Prefabs/Rooms, and its copy the level builder places from
# Prefabs/Builder/Placed), written as JSON content.
import json, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../Content/Game/Resources')
UI='Resources/UI/UiAtlas.json#uiAtlas'
FONT={"asset": "Resources/UI/DejaVuSans.json#dejavuSans"}

def go(id, name, comps, children=(), layer=5, active=True, pos=None, scale=None):
    t={"id": id+"Transform","class":"Transform"}
    f={}
    if pos: f["m_LocalPosition"]=pos
    if scale: f["m_LocalScale"]=scale
    if f: t["fields"]=f
    o={"id":id,"class":"GameObject","name":name,"fields":{"m_IsActive":active,"m_Layer":layer},
       "components":[t]+list(comps)}
    if children: o["children"]=list(children)
    return o

def sprite(id, name, w, h, depth, color=(1,1,1,1), atlas=UI):
    return {"id":id,"class":"ScriptBehaviour","script":"Kite.KiteSprite","fields":{
        "color":list(color),"pivot":4,"width":w,"height":h,"depth":depth,"atlas":{"asset":atlas},"spriteName":name}}

def label(id, depth, size=24, w=260, h=50, text=""):
    return {"id":id,"class":"ScriptBehaviour","script":"Game.UILabel","fields":{
        "pivot":4,"width":w,"height":h,"depth":depth,"mFontSize":size,"mCrispness":2,"mOverflow":3,"mText":text,
        "mTrueTypeFont":FONT}}

# The pad directions of option indexes 0..3: up, right, left, down.
BUTTONS=[("\u25b2",(0.95,0.8,0.2,1)),("\u25ba",(0.85,0.25,0.2,1)),("\u25c4",(0.25,0.45,0.9,1)),("\u25bc",(0.3,0.75,0.3,1))]
def prompts(prefix):
    return [go(f"{prefix}Prompt{i}", f"Prompt {i}", [sprite(f"{prefix}Prompt{i}Sprite", "White", 56, 56, 6, BUTTONS[i][1])],
               [go(f"{prefix}Prompt{i}Letter","Letter",[label(f"{prefix}Prompt{i}LetterText",7,size=32,w=56,h=56,text=BUTTONS[i][0])])],
               pos=[0,-125,0], active=False) for i in range(4)]

def prompt_refs(prefix):
    return {f"prompt{i}":{"ref":f"{prefix}Prompt{i}"} for i in range(4)}

def button_parts(prefix, w=280, h=200):
    return [{"id":prefix+"Collider","class":"BoxCollider","fields":{"m_Size":[w,h,1]}},
            {"id":prefix+"Button","class":"ScriptBehaviour","script":"Kite.KiteButton","fields":{"tweenTarget":{"ref":prefix},"duration":0.2}}]

def write(path, objs):
    full=os.path.join(ROOT,path)
    with open(full,'w') as fh:
        json.dump({"objects":objs}, fh, indent=2); fh.write("\n")

# A plain option button.
p='stationOption'
write('Prefabs/Shop/StationOption.json',[go(p,"Station Option",
    [sprite(p+"Frame","OptionFrame",280,200,1,(0.12,0.12,0.18,0.9))]+button_parts(p)+
    [{"id":p+"Script","class":"ScriptBehaviour","script":"Game.OptionButton","fields":dict(
        frameSprite={"ref":p+"Frame"}, **prompt_refs(p))}],
    prompts(p))])

# An offer of a shop station.
p='offerOption'
write('Prefabs/Shop/OfferOption.json',[go(p,"Offer Option",
    [sprite(p+"Frame","OptionFrame",280,200,1,(0.12,0.12,0.18,0.9))]+button_parts(p)+
    [{"id":p+"Script","class":"ScriptBehaviour","script":"Game.OfferOption","fields":dict(
        frameSprite={"ref":p+"Frame"}, **prompt_refs(p),
        deliveryDelay=0.6, currencyIcon={"ref":p+"CurrencySprite"}, priceLabel={"ref":p+"PriceText"},
        soldPriceLabel={"ref":p+"SoldPriceText"}, stateSprite={"ref":p+"StateSprite"}, soldObject={"ref":p+"Sold"},
        countLabel={"ref":p+"CountText"}, nameLabel={"ref":p+"NameText"}, purchaseEffect={"ref":p+"Effect"},
        resumeDelay=0.3, effectLife=1.0,
        affordableColour=[1,1,1,1], unaffordableColour=[0.85,0.2,0.2,1])}],
    [go(p+"State","State",[sprite(p+"StateSprite","OfferNormal",260,180,2,(0.25,0.25,0.35,1))]),
     go(p+"Currency","Currency",[sprite(p+"CurrencySprite","OfferCurrency",36,36,4)],pos=[-60,-40,0]),
     go(p+"Price","Price",[label(p+"PriceText",5)],pos=[20,-40,0]),
     go(p+"SoldPrice","Sold Price",[label(p+"SoldPriceText",5)],pos=[20,-40,0],active=False),
     go(p+"Sold","Sold",[label(p+"SoldText",5,text="Sold")],pos=[0,0,0],active=False),
     go(p+"Count","Count",[label(p+"CountText",5,size=20)],pos=[90,60,0]),
     go(p+"Name","Name",[label(p+"NameText",5)],pos=[0,40,0]),
     go(p+"Effect","Purchase Effect",[],layer=0,active=False)]+prompts(p))])

# A priced option of a paid station.
p='paidOption'
write('Prefabs/Shop/PaidOption.json',[go(p,"Paid Option",
    [sprite(p+"Frame","OptionFrame",280,200,1,(0.12,0.12,0.18,0.9))]+button_parts(p)+
    [{"id":p+"Script","class":"ScriptBehaviour","script":"Game.PaidOption","fields":dict(
        frameSprite={"ref":p+"Frame"}, **prompt_refs(p),
        priceLabel={"ref":p+"PriceText"}, resourceIcon={"ref":p+"IconSprite"}, affordSprite={"ref":p+"AffordSprite"},
        affordableColour=[1,1,1,1], unaffordableColour=[0.85,0.2,0.2,1])}],
    [go(p+"Afford","Afford",[sprite(p+"AffordSprite","PaidAffordable",260,180,2)]),
     go(p+"Icon","Icon",[sprite(p+"IconSprite","ResourceIcon1",48,48,4)],pos=[-60,0,0]),
     go(p+"Price","Price",[label(p+"PriceText",5,size=32)],pos=[30,0,0])]+prompts(p))])

# The restock pedestal: the device a shop's panel shows while the restock
# upgrade is active; pressed, it restocks the shop once.
p='restockPedestal'
write('World/RestockPedestal.json',[go(p,"Restock Pedestal",
    [sprite(p+"Frame","OptionFrame",280,120,1,(0.15,0.3,0.2,0.9))]+button_parts(p,280,120)+
    [{"id":p+"Script","class":"ScriptBehaviour","script":"Game.PedestalScreenTrigger","fields":dict(
        frameSprite={"ref":p+"Frame"}, **prompt_refs(p), touchMarker={"ref":p+"Touch"})},
     {"id":p+"Looks","class":"ScriptBehaviour","script":"Game.StateVisuals","fields":dict(
        normalObject={"ref":p+"Normal"}, highlightObject={"ref":p+"Highlight"}, pressedObject={"ref":p+"Pressed"})}],
    [go(p+"Normal","Normal",[sprite(p+"NormalSprite","White",270,110,2,(0.2,0.45,0.3,1))]),
     go(p+"Highlight","Highlight",[sprite(p+"HighlightSprite","White",270,110,2,(0.3,0.65,0.4,1))],active=False),
     go(p+"Pressed","Pressed",[sprite(p+"PressedSprite","White",270,110,2,(0.1,0.3,0.2,1))],active=False),
     go(p+"Name","Name",[label(p+"NameText",5,text="Restock")],pos=[0,10,0]),
     go(p+"Touch","Touch Marker",[label(p+"TouchText",5,size=18,text="tap")],pos=[0,-35,0],active=False)]+prompts(p))])

# The paid-station room: the station, its counter, and the item anchor.
r='paidStationRoom'
station=go(r+"Station","Paid Station",[
    {"id":r+"StationTrigger","class":"BoxCollider","fields":{"m_IsTrigger":True,"m_Size":[3,2,2],"m_Center":[0,1,0]}},
    {"id":r+"StationScript","class":"ScriptBehaviour","script":"Game.PaidStation","fields":{
        "contentRoot":{"ref":r+"Altar"},
        "optionPrefab":{"asset":"Resources/Prefabs/Shop/PaidOption.json#paidOption"},
        "optionCount":4,"available":1,"titleKey":"PaidStationTitle","cooldownTime":0.5,"completionDelay":0.4}}],
    [go(r+"Altar","Altar",[
        {"id":r+"AltarMesh","class":"MeshFilter","fields":{"m_Mesh":{"builtin":"Cube.fbx"}}},
        {"id":r+"AltarRenderer","class":"MeshRenderer","fields":{"m_Enabled":True,"m_Materials":[
            {"asset":"Resources/Prefabs/Shop/ShopModels.json#shopModelMaterial"}]}}],layer=0,pos=[0,0.5,0],scale=[1.5,1,1.5])],
    layer=0,pos=[0,0,4])
anchor=go(r+"ItemAnchor","Item Anchor",[{"id":r+"ItemAnchorMarker","class":"ScriptBehaviour","script":"Game.MarkerComponent"}],layer=0,pos=[0,0,2])
write('Prefabs/Rooms/PaidStationRoom.json',[go(r,"Paid Station Room",[],[station,anchor],layer=0)])

# The level builder places objects from its own folder: the start room's
# level text puts a copy of the paid-station room there.
import copy, re
room = json.load(open(os.path.join(ROOT, 'Prefabs/Rooms/PaidStationRoom.json')))
text = json.dumps(room).replace('"paidStationRoom', '"placedPaidStationRoom')
os.makedirs(os.path.join(ROOT, 'Prefabs/Builder/Placed'), exist_ok=True)
write('Prefabs/Builder/Placed/PaidStationRoom.json', json.loads(text)['objects'])
