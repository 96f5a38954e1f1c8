/*
 * Shows the rights of one user or one profile as two trees, the main menu's items and the
 * catalogue's actions, and saves the marks changed. The constructor builds the trees once;
 * AbrirUsuario or AbrirPerfil then loads the stored rows, and carregarEstados turns them into
 * marks. Each tree item carries a pointer to its own node, and clicks and buttons change that node
 * through marcar, which also refreshes the icon. Saving flattens both trees into one list of names
 * with their marks. Heading nodes have no right of their own and are skipped when loading, marking
 * and saving.
 */
#include "uUserPermis.h"

#include "KyConnect.h"
#include "KyMessages.h"
#include "PermissionCatalogue.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The item data role under which each tree item keeps the address of its node.
constexpr int PapelNo = Qt::UserRole + 1;

enum { ImgRevogado = 0, ImgLiberado = 1, ImgGrupo = 2 };

// Draws the icon at run time, without image files: a green tick, a red cross, or a yellow box for
// any other index, which covers the headings.
QIcon imagem(int indice)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (indice) {
    case ImgLiberado:
        p.setPen(QPen(QColor(0, 140, 0), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        break;
    case ImgRevogado:
        p.setPen(QPen(QColor(200, 0, 0), 2.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    default:
        p.setPen(QColor(150, 110, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        break;
    }
    return QIcon(pm);
}

// Menu texts mark their shortcut letter with an ampersand, which a tree would show as it is:
// &Arquivo becomes Arquivo.
QString semAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// Visits the item before its children, top to bottom. The walk cannot be stopped early, so a
// caller looking for one item must ignore the rest itself.
void paraTodos(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& f)
{
    f(item);
    for (int i = 0; i < item->childCount(); ++i)
        paraTodos(item->child(i), f);
}

void paraTodos(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*)>& f)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        paraTodos(tree->topLevelItem(i), f);
}

QWidget* quadrado(const QColor& cor, QWidget* parent)
{
    auto* q = new QLabel(parent);
    q->setFixedSize(12, 12);
    // A label paints no background of its own by default; without this the palette colour would
    // not show.
    q->setAutoFillBackground(true);
    QPalette pal = q->palette();
    pal.setColor(QPalette::Window, cor);
    q->setPalette(pal);
    return q;
}

} // namespace

TUserPermis::TUserPermis(TKyUserControl& Control, QWidget* Parent) : QDialog(Parent), m_controle(Control)
{
    const TPermissFormMSG& t = Control.UserSettings.Rights;
    setObjectName(QStringLiteral("UserPermis"));
    setWindowTitle(t.WindowCaption);
    setMinimumSize(800, 635);

    LbUser = new QLabel(this);
    LbUser->setObjectName(QStringLiteral("LbUser"));
    QFont negrito = LbUser->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    LbUser->setFont(negrito);
    LbDescricao = new QLabel(QStringLiteral("Defina as permissões para o Usuário Selecionado"), this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto arvore = [this](const char* nome) {
        auto* tree = new QTreeWidget(PageControl);
        tree->setObjectName(QString::fromLatin1(nome));
        tree->setHeaderHidden(true);
        // Double-click is used to mark a whole submenu, and TreeMenuDblClick changes the expansion
        // itself.
        tree->setExpandsOnDoubleClick(false);
        return tree;
    };
    TreeMenu = arvore("TreeMenu");
    TreeAction = arvore("TreeAction");
    PageControl->addTab(TreeMenu, t.PageMenu);
    PageControl->addTab(TreeAction, t.PageActions);

    auto botao = [this](const QString& caption, const char* nome) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default; turning this off keeps Enter from pressing
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    BtLibera = botao(t.BtUnlock, "BtLibera");
    BtBloqueia = botao(t.BtLock, "BtBloqueia");
    BtGrava = botao(t.BtSave, "BtGrava");
    BtCancel = botao(t.BtCancel, "BtCancel");

    auto* legenda = new QHBoxLayout;
    legenda->addWidget(quadrado(QColor(0, 128, 0), this));
    legenda->addWidget(new QLabel(QStringLiteral("Habilidata no Usuário e Não no Perfil"), this));
    legenda->addSpacing(20);
    legenda->addWidget(quadrado(QColor(200, 0, 0), this));
    legenda->addWidget(new QLabel(QStringLiteral("Desabilitada no Usuário e Habilitada no Perfil"), this));
    legenda->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtLibera);
    botoes->addWidget(BtBloqueia);
    botoes->addStretch();
    botoes->addWidget(BtGrava);
    botoes->addWidget(BtCancel);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LbUser);
    coluna->addWidget(LbDescricao);
    coluna->addWidget(PageControl, 1);
    coluna->addLayout(botoes);
    coluna->addLayout(legenda);

    connect(TreeMenu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { TreeMenuClick(i); });
    connect(TreeMenu, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { TreeMenuDblClick(i); });
    connect(TreeAction, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { TreeActionClick(i); });
    connect(BtLibera, &QPushButton::clicked, this, [this] { BtLiberaClick(); });
    connect(BtBloqueia, &QPushButton::clicked, this, [this] { BtBloqueiaClick(); });
    KyConnect(BtGrava, &QPushButton::clicked, this, [this] { BtGravaClick(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { reject(); });

    // The trees and their tabs must exist by now, because each of these fills its tree or hides
    // its tab.
    montarMenu();
    montarAcoes();
    if (!Control.MainMenu() && !Control.Actions.ActionList)
        ErrorMsg(QStringLiteral("Aplicação não possui menu no Form principal e não foi atribuido um "
                                "Actionlist/ActionManager/ActionMainManuBar !"));
}

TUserPermis::~TUserPermis() = default;

// Adds an item under pai, or at the top level when pai is null, and gives it a copy of dados owned
// by m_nos. Each node is allocated separately, so its address stays valid when the vector grows;
// that address is what the item stores. Headings take the group icon whatever their mark.
QTreeWidgetItem* TUserPermis::novoNo(QTreeWidget* tree, QTreeWidgetItem* pai, const QString& texto,
                                     const TTreeMenu& dados)
{
    auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tree);
    item->setText(0, texto);
    m_nos.push_back(std::make_unique<TTreeMenu>(dados));
    item->setData(0, PapelNo, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(m_nos.back().get())));
    item->setIcon(0, imagem(dados.Grupo ? ImgGrupo : dados.Selecionado ? ImgLiberado : ImgRevogado));
    return item;
}

// Gives back the node whose address novoNo stored, or null for a null item. The pointer is good
// for as long as m_nos keeps the node.
TTreeMenu* TUserPermis::No(QTreeWidgetItem* Item) const
{
    return Item ? reinterpret_cast<TTreeMenu*>(Item->data(0, PapelNo).value<quintptr>()) : nullptr;
}

// Returns the first item in tree order with that name, or null when there is none; headings never
// match.
QTreeWidgetItem* TUserPermis::Item(QTreeWidget* Tree, const QString& MenuName) const
{
    QTreeWidgetItem* achado = nullptr;
    paraTodos(Tree, [&](QTreeWidgetItem* i) {
        if (!achado && !No(i)->Grupo && No(i)->MenuName == MenuName)
            achado = i;
    });
    return achado;
}

void TUserPermis::montarMenu()
{
    QMenuBar* bar = m_controle.MainMenu();
    if (!bar) {
        PageControl->setTabVisible(PageControl->indexOf(TreeMenu), false);
        return;
    }
    // A std::function captured by reference lets the lambda call itself for submenus; a plain auto
    // lambda could not name itself.
    std::function<void(const QList<QAction*>&, QTreeWidgetItem*)> percorrer = [&](const QList<QAction*>& acoes,
                                                                                  QTreeWidgetItem* pai) {
        for (QAction* a : acoes) {
            if (a->isSeparator() || a->text() == QLatin1String("-"))
                continue;
            TTreeMenu dados;
            dados.MenuName = TKyUserControl::ObjName(a);
            // A submenu without a name of its own has no rights row: it shows as a heading, not as
            // revoked above the items it holds.
            dados.Grupo = dados.MenuName.isEmpty() && a->menu();
            QTreeWidgetItem* item = novoNo(TreeMenu, pai, semAtalho(a->text()), dados);
            // A submenu's item is created before its contents, which then hang below it. A submenu
            // that has a name is a right like any other item and also a parent.
            if (QMenu* sub = a->menu())
                percorrer(sub->actions(), item);
        }
    };
    // A null parent puts the menu bar's own entries at the top level.
    percorrer(bar->actions(), nullptr);
    TreeMenu->expandAll();
    TreeMenu->scrollToTop();
}

void TUserPermis::montarAcoes()
{
    TPermissionCatalogue* catalogo = m_controle.Actions.ActionList;
    if (!catalogo) {
        PageControl->setTabVisible(PageControl->indexOf(TreeAction), false);
        return;
    }
    // Category, name and caption in one text, so the sort orders by category and then by name.
    struct Entrada {
        QString chave;
        QString categoria;
        QString nome;
        QString titulo;
    };
    std::vector<Entrada> entradas;
    for (QAction* a : catalogo->Actions()) {
        const QString categoria = TPermissionCatalogue::Categoria(a);
        const QString nome = a->objectName();
        // The control characters sort below any printable one, so a shorter category comes first
        // as a whole: all of Cad precedes Cadastro, whatever the names inside.
        entradas.push_back({categoria + QChar(1) + nome + QChar(2) + a->text(), categoria, nome, a->text()});
    }
    // Case is ignored in the order, and entries with equal keys keep the catalogue's order.
    std::stable_sort(entradas.begin(), entradas.end(), [](const Entrada& x, const Entrada& y) {
        return x.chave.compare(y.chave, Qt::CaseInsensitive) < 0;
    });
    QTreeWidgetItem* grupo = nullptr;
    QString anterior;
    bool primeiro = true;
    for (const Entrada& e : entradas) {
        // Entries arrive sorted, so a change of category is enough to open a new heading. The
        // primeiro flag is needed because anterior starts empty, and a first category that is
        // empty would otherwise get no heading.
        if (primeiro || e.categoria != anterior) {
            TTreeAction cab;
            cab.Grupo = true;
            grupo = novoNo(TreeAction, nullptr, semAtalho(e.categoria), cab);
            anterior = e.categoria;
            primeiro = false;
        }
        TTreeAction dados;
        dados.MenuName = e.nome;
        novoNo(TreeAction, grupo, semAtalho(e.titulo), dados);
    }
    TreeAction->expandAll();
    TreeAction->scrollToTop();
}

void TUserPermis::AbrirUsuario(int IdUser, int Perfil, const QString& Login)
{
    m_usuario = true;
    m_id = IdUser;
    LbUser->setText(m_controle.UserSettings.Rights.LabelUser + QLatin1Char(' ') + Login);
    // The user's own rows are kept with their values, since the value tells a grant from a block;
    // from the profile only the names are kept, as a row there is a grant by being present.
    m_proprias = m_controle.RightRows(IdUser);
    m_perfil.clear();
    // A Perfil of zero or less means the user has no profile, and the inherited set stays empty.
    if (Perfil > 0) {
        const QHash<QString, int> perfil = m_controle.RightRows(Perfil);
        for (auto it = perfil.cbegin(); it != perfil.cend(); ++it)
            m_perfil.insert(it.key());
    }
    carregarEstados();
}

void TUserPermis::AbrirPerfil(int IdProfile, const QString& Nome)
{
    m_usuario = false;
    m_id = IdProfile;
    LbUser->setText(m_controle.UserSettings.Rights.LabelProfile + QLatin1Char(' ') + Nome);
    m_proprias = m_controle.RightRows(IdProfile);
    // A profile inherits from nothing; clearing the set also drops what an earlier AbrirUsuario
    // left.
    m_perfil.clear();
    carregarEstados();
}

void TUserPermis::carregarEstados()
{
    for (QTreeWidget* tree : {TreeMenu, TreeAction}) {
        paraTodos(tree, [&](QTreeWidgetItem* item) {
            TTreeMenu* no = No(item);
            if (no->Grupo)
                return;
            const auto propria = m_proprias.constFind(no->MenuName);
            // For a profile, having the row is the grant. For a user, an own row decides first, 0
            // granting and any other value blocking, and the profile decides the rest. With X and
            // Y in the profile and own rows X=1 and Z=0, X shows revoked, Y granted and Z granted.
            if (!m_usuario)
                no->Selecionado = propria != m_proprias.cend() ? 1 : 0;
            else if (propria != m_proprias.cend())
                no->Selecionado = propria.value() == 0 ? 1 : 0;
            else
                no->Selecionado = m_perfil.contains(no->MenuName) ? 1 : 0;
            item->setIcon(0, imagem(no->Selecionado ? ImgLiberado : ImgRevogado));
            // The user's own grants in green and own blocks in red, as they stand at opening.
            if (m_usuario && propria != m_proprias.cend())
                item->setForeground(0, propria.value() == 0 ? QColor(0, 128, 0) : QColor(200, 0, 0));
        });
    }
}

// Every change of a mark by the user goes through here, so the node, its changed flag and its icon
// stay in step. Alterado is set even when the new mark equals the old one, and nos passes it on to
// the saving routines.
void TUserPermis::marcar(QTreeWidgetItem* item, int selecionado)
{
    TTreeMenu* no = No(item);
    if (!no || no->Grupo)
        return;
    no->Selecionado = selecionado;
    no->Alterado = 1;
    item->setIcon(0, imagem(selecionado ? ImgLiberado : ImgRevogado));
}

void TUserPermis::TreeMenuClick(QTreeWidgetItem* Item)
{
    // A single click switches only items without children; one that holds others answers to the
    // double click.
    if (!Item || Item->childCount() > 0)
        return;
    marcar(Item, No(Item)->Selecionado ? 0 : 1);
    FAlteracao = true;
}

void TUserPermis::TreeMenuDblClick(QTreeWidgetItem* Item)
{
    if (!Item || Item->childCount() == 0)
        return;
    // The new mark is taken from the submenu's own node and given to everything below it, so mixed
    // children end up alike: under a granted submenu, one granted and one revoked item both become
    // revoked.
    const int novo = No(Item)->Selecionado ? 0 : 1;
    paraTodos(Item, [&](QTreeWidgetItem* i) { marcar(i, novo); });
    FAlteracao = true;
    Item->setExpanded(!Item->isExpanded());
}

void TUserPermis::TreeActionClick(QTreeWidgetItem* Item)
{
    // Category headings are ignored here; the actions below them are switched one by one.
    if (!Item || No(Item)->Grupo)
        return;
    marcar(Item, No(Item)->Selecionado ? 0 : 1);
}

void TUserPermis::todos(int selecionado)
{
    // Only the tree on the visible tab is changed; marks on the other one stay as they are.
    QTreeWidget* tree = PageControl->currentWidget() == TreeAction ? TreeAction : TreeMenu;
    paraTodos(tree, [&](QTreeWidgetItem* i) { marcar(i, selecionado); });
}

void TUserPermis::BtLiberaClick()
{
    todos(1);
}

void TUserPermis::BtBloqueiaClick()
{
    todos(0);
}

// Lists the nodes in tree order with their marks as true or false, leaving out the headings, which
// have no right to store.
std::vector<TKyUserControl::TRightNode> TUserPermis::nos(QTreeWidget* tree) const
{
    std::vector<TKyUserControl::TRightNode> lista;
    paraTodos(tree, [&](QTreeWidgetItem* i) {
        const TTreeMenu* no = No(i);
        if (!no->Grupo)
            lista.push_back({no->MenuName, no->Selecionado != 0, no->Alterado != 0});
    });
    return lista;
}

void TUserPermis::BtGravaClick()
{
    // Both trees are saved together, whichever tab is showing: menu items first, then actions.
    std::vector<TKyUserControl::TRightNode> lista = nos(TreeMenu);
    const std::vector<TKyUserControl::TRightNode> acoes = nos(TreeAction);
    lista.insert(lista.end(), acoes.begin(), acoes.end());
    // Saving a user also needs the profile's names loaded by AbrirUsuario, while a profile is
    // saved from its marks alone.
    if (m_usuario)
        m_controle.SaveUserRights(m_id, m_perfil, lista);
    else
        m_controle.SaveProfileRights(m_id, lista);
    // Reached only when saving did not throw; otherwise the dialog stays open with its marks.
    accept();
}

// QDialog sends both accept and reject through done, so the notice is shown from one place, before
// the dialog closes.
void TUserPermis::done(int r)
{
    if (FAlteracao)
        MessageDlgDef(QStringLiteral("Para que as alterações entre em vigor\r\nFavor reiniciar a aplicação QBX"),
                      mtCustom, {mbOK}, mbOK);
    QDialog::done(r);
}
