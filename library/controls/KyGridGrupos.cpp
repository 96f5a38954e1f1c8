/*
 * Gathers a grid's rows into nested groups and shows them in a tree that takes the grid's place.
 * The calculation reads the model's rows into a tree of groups, sorts each level, and keeps the
 * collapsed state apart by key so that it outlives a recalculation. The widget changes the list of
 * levels from header drags and panel links, then recalculates, swaps grid and tree, and refills
 * the tree. The model's change signals lead into that same refresh. Tree items carry either a
 * group's key or a model row number, which is how clicks find their way back to the groups and the
 * dataset.
 */
#include "KyGridGrupos.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBGrid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace gridGrupos {

// Stands between the values in a group's key, so that the values "AB" and "C" give another key
// than "A" and "BC".
const QChar Separador(0x1f);

bool numerico(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return false;
    }
}

bool data(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

// Null first, then numbers and dates by value, texts by the language's order.
bool antes(const Variant& a, const Variant& b, TFieldType tipo)
{
    // Two nulls compare as equal, false both ways round, which the sort needs for a consistent
    // order.
    if (a.isNullOrUnassigned() || b.isNullOrUnassigned())
        return a.isNullOrUnassigned() && !b.isNullOrUnassigned();
    if (numerico(tipo))
        return a.toDouble() < b.toDouble();
    if (data(tipo))
        return a.toDateTime() < b.toDateTime();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace gridGrupos

void TKyGridGrupos::SetNiveis(const QStringList& Campos)
{
    m_niveis = Campos;
}

void TKyGridGrupos::AcrescentarNivel(const QString& Campo)
{
    // A field already among the levels, in whatever case, keeps its place and is not added twice.
    for (const QString& n : m_niveis)
        if (n.compare(Campo, Qt::CaseInsensitive) == 0)
            return;
    m_niveis << Campo;
}

void TKyGridGrupos::RemoverNivel(const QString& Campo)
{
    m_niveis.removeIf([&Campo](const QString& n) { return n.compare(Campo, Qt::CaseInsensitive) == 0; });
}

void TKyGridGrupos::SetSoma(const QString& Campo, const QString& Formato)
{
    // Stored in lower case because TextoSoma and the group totals look the field up by the same
    // lower-case name.
    m_somas[Campo.toLower()] = Formato;
}

QString TKyGridGrupos::TextoSoma(const Grupo& G, const QString& Campo) const
{
    const auto formato = m_somas.find(Campo.toLower());
    if (formato == m_somas.end())
        return {};
    const auto soma = G.Somas.find(Campo.toLower());
    // The text before the number stays before its sign ("Total pago: -10,00").
    const QString& f = formato->second;
    // The number's format starts at the first "#" or "0": "Total pago: #,##0.00" splits into
    // "Total pago: " and "#,##0.00". The text in front can therefore hold neither of these
    // characters.
    qsizetype inicio = 0;
    while (inicio < f.size() && !QStringLiteral("#0").contains(f[inicio]))
        ++inicio;
    // A field with a format but no total in this group is written as a zero amount.
    return f.left(inicio) + FormatCurr(f.mid(inicio), soma == G.Somas.end() ? Currency() : soma->second);
}

QString TKyGridGrupos::TextoTitulo(const Grupo& G) const
{
    if (m_contagem.isEmpty())
        return QStringLiteral("%1 (%2)").arg(G.Titulo).arg(G.Quantidade);
    // The same split as in TextoSoma. With " Quantidade # " the title is followed by " Quantidade
    // " and then the count formatted by "# ".
    qsizetype inicio = 0;
    while (inicio < m_contagem.size() && !QStringLiteral("#0").contains(m_contagem[inicio]))
        ++inicio;
    return G.Titulo + m_contagem.left(inicio) + FormatCurr(m_contagem.mid(inicio), Currency(G.Quantidade));
}

void TKyGridGrupos::Calcular(const DataSetModel& Modelo)
{
    using namespace gridGrupos;
    // This destroys the old groups, so pointers taken from Grupos() or Visiveis() end here. It
    // comes before the checks, so a closed dataset or an empty level list leaves no groups behind.
    m_grupos.clear();
    DataSet* ds = Modelo.dataSet();
    if (!ds || !ds->Active() || m_niveis.isEmpty())
        return;
    struct Nivel {
        Field* Campo;
        int Coluna;
        QString Rotulo;
    };
    std::vector<Nivel> niveis;
    for (const QString& nome : m_niveis) {
        Field* f = ds->FindField(nome);
        const int coluna = f ? Modelo.columnOf(f) : -1;
        // A level whose field is missing from the dataset or the model is skipped and the next
        // ones move up. Nivel in a group therefore counts the levels in use, not the positions in
        // m_niveis.
        if (coluna >= 0)
            niveis.push_back({f, coluna, Modelo.headerData(coluna, Qt::Horizontal).toString()});
    }
    if (niveis.empty())
        return;
    std::vector<std::pair<Field*, QString>> somas;
    for (const auto& [nome, formato] : m_somas)
        if (Field* f = ds->FindField(nome))
            somas.emplace_back(f, nome);

    // The group of each level by its key, among its parent's.
    std::map<QString, Grupo*> porChave;
    // Each row walks down the levels, finding or creating one group per level. With rows (CENTRO,
    // 1) and (CENTRO, 2), the first creates CENTRO and its child 1; the second finds CENTRO again
    // and adds child 2, leaving CENTRO with a count of 2 and each child with 1.
    for (int r = 0, n = Modelo.rowCount(); r < n; ++r) {
        std::vector<std::unique_ptr<Grupo>>* irmaos = &m_grupos;
        std::vector<Grupo*> caminho;
        QString chave;
        for (std::size_t nivel = 0; nivel < niveis.size(); ++nivel) {
            // Rows are matched by the text the model displays, not by the raw value, so values
            // that display alike share a group.
            const QString texto = Modelo.index(r, niveis[nivel].Coluna).data().toString();
            chave += (nivel ? QString(Separador) : QString()) + texto;
            // The first lookup of a key creates a null entry. The reference lets the new group be
            // stored straight into it.
            Grupo*& g = porChave[chave];
            if (!g) {
                auto novo = std::make_unique<Grupo>();
                novo->Nivel = int(nivel);
                novo->Chave = chave;
                novo->Titulo = niveis[nivel].Rotulo + QStringLiteral(": ") + texto;
                // The raw value of the group's first row, kept for sorting, since displayed dates
                // and numbers would not sort correctly as text.
                novo->Valor = ds->ViewValue(r, *niveis[nivel].Campo);
                // The plain pointer stays valid when the list grows or is sorted, because only the
                // owning unique_ptr is moved, not the group.
                g = novo.get();
                irmaos->push_back(std::move(novo));
            }
            caminho.push_back(g);
            // The next level's group is looked for and created among this one's children.
            irmaos = &g->Filhos;
        }
        // Only the innermost group holds row numbers. The path is never empty here, as at least
        // one level is in use.
        caminho.back()->Linhas.push_back(r);
        for (const auto& [campo, nome] : somas) {
            const Variant v = ds->ViewValue(r, *campo);
            // A null adds zero, yet still leaves an entry for the field in each group on the path.
            const Currency valor = v.isNullOrUnassigned() ? Currency() : v.toCurrency();
            for (Grupo* g : caminho)
                g->Somas[nome] += valor;
        }
        for (Grupo* g : caminho)
            ++g->Quantidade;
    }
    // A std::function because the lambda calls itself for the children.
    const std::function<void(std::vector<std::unique_ptr<Grupo>>&)> ordenar =
        [&](std::vector<std::unique_ptr<Grupo>>& grupos) {
            if (grupos.empty())
                return;
            // The groups in one list share a level, so the first one's field type serves them all.
            const TFieldType tipo = niveis[std::size_t(grupos.front()->Nivel)].Campo->DataType();
            // Groups that compare equal stay in the order their first rows appeared. The rows
            // inside a group are not sorted and keep the model's order.
            std::stable_sort(grupos.begin(), grupos.end(),
                             [tipo](const auto& a, const auto& b) { return antes(a->Valor, b->Valor, tipo); });
            for (auto& g : grupos)
                ordenar(g->Filhos);
        };
    ordenar(m_grupos);
}

void TKyGridGrupos::Recolher(const QString& Chave, bool Recolhido)
{
    // The key is remembered rather than the group, so the state still applies after Calcular has
    // built new groups.
    if (Recolhido)
        m_recolhidos.insert(Chave);
    else
        m_recolhidos.erase(Chave);
}

std::vector<TKyGridGrupos::Linha> TKyGridGrupos::Visiveis() const
{
    // The rows point into m_grupos and hold only until the next Calcular. A collapsed group gives
    // its own row and nothing beneath it.
    std::vector<Linha> linhas;
    const std::function<void(const Grupo&)> visitar = [&](const Grupo& g) {
        linhas.push_back({&g, -1});
        if (Recolhido(g.Chave))
            return;
        for (const auto& f : g.Filhos)
            visitar(*f);
        for (int r : g.Linhas)
            linhas.push_back({nullptr, r});
    };
    for (const auto& g : m_grupos)
        visitar(*g);
    return linhas;
}

// ---- The panel and the tree ----

TKyAgrupamentoGrade::TKyAgrupamentoGrade(TKyDBGrid& Grade) : QWidget(Grade.parentWidget()), m_grade(&Grade)
{
    // The names of the panel and the tree derive from the grid's, so the grid must have its name
    // before this runs.
    setObjectName(Grade.objectName() + QStringLiteral("Grupos"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_painel = new QLabel(this);
    m_painel->setObjectName(objectName() + QStringLiteral("Painel"));
    m_painel->setFrameShape(QFrame::StyledPanel);
    m_painel->setMargin(4);
    m_painel->setTextFormat(Qt::RichText);
    layout->addWidget(m_painel);
    // The link carries the field name that mostrarNiveis wrote into it.
    KyConnect(m_painel, &QLabel::linkActivated, this, [this](const QString& campo) { Desagrupar(campo); });
    m_arvore = new QTreeWidget(Grade.parentWidget());
    m_arvore->setObjectName(Grade.objectName() + QStringLiteral("Arvore"));
    m_arvore->setRootIsDecorated(true);
    m_arvore->setAlternatingRowColors(true);
    m_arvore->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(Grade.parentWidget() ? Grade.parentWidget()->layout() : nullptr)) {
        // With the grid at position 3, the panel takes 3 and pushes the grid to 4, and the tree
        // goes in at 5. Only one of grid and tree is visible at a time.
        const int onde = box->indexOf(&Grade);
        box->insertWidget(onde, this);
        box->insertWidget(onde + 2, m_arvore, 1);
    }
    KyConnect(m_arvore, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        // Filling the tree expands items too. Without this check the rebuild would write to the
        // collapsed set it is reading from.
        if (!m_montando)
            m_grupos.Recolher(i->data(0, Qt::UserRole + 1).toString(), false);
    });
    KyConnect(m_arvore, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        if (!m_montando)
            m_grupos.Recolher(i->data(0, Qt::UserRole + 1).toString(), true);
    });
    // A record picked in the tree is the dataset's current one.
    KyConnect(m_arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i, QTreeWidgetItem*) {
        if (m_montando || !i || !m_grade)
            return;
        // Only record items have this value. A group's row gives an invalid one and leaves the
        // cursor where it is.
        const QVariant r = i->data(0, Qt::UserRole);
        // Model rows count from 0 and record numbers from 1, so row 0 is record 1.
        if (DataSet* ds = m_grade->dataSet(); ds && r.isValid() && ds->Active())
            KyGuarded([&] { ds->setRecNo(r.toInt() + 1); });
    });
    DataSetModel* modelo = Grade.dataSetModel();
    KyConnect(modelo, &QAbstractItemModel::modelReset, this, [this] { Atualizar(); });
    KyConnect(modelo, &QAbstractItemModel::rowsInserted, this, [this] { Atualizar(); });
    KyConnect(modelo, &QAbstractItemModel::rowsRemoved, this, [this] { Atualizar(); });
    KyConnect(modelo, &QAbstractItemModel::dataChanged, this, [this] { Atualizar(); });
    // Mouse events of a header arrive at its viewport, so the filter has to sit there.
    Grade.horizontalHeader()->viewport()->installEventFilter(this);
    mostrarNiveis();
}

void TKyAgrupamentoGrade::AgruparPor(const QString& Campo)
{
    m_grupos.AcrescentarNivel(Campo);
    Atualizar();
}

void TKyAgrupamentoGrade::Desagrupar(const QString& Campo)
{
    m_grupos.RemoverNivel(Campo);
    Atualizar();
}

void TKyAgrupamentoGrade::Atualizar()
{
    if (!m_grade)
        return;
    const bool agrupado = !m_grupos.Niveis().isEmpty();
    // The groups must be worked out before montarArvore reads them.
    if (agrupado)
        m_grupos.Calcular(*m_grade->dataSetModel());
    m_grade->setVisible(!agrupado);
    m_arvore->setVisible(agrupado);
    if (agrupado)
        montarArvore();
    mostrarNiveis();
}

void TKyAgrupamentoGrade::mostrarNiveis()
{
    if (m_grupos.Niveis().isEmpty()) {
        m_painel->setText(QStringLiteral("Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"));
        return;
    }
    QStringList partes;
    for (const QString& campo : m_grupos.Niveis()) {
        TColumn* c = m_grade ? m_grade->FindColumn(campo) : nullptr;
        // Names and captions are escaped because the label shows rich text, where "&" or "<" would
        // be taken as markup.
        partes << QStringLiteral("<a href=\"%1\">%2 ×</a>")
                      .arg(campo.toHtmlEscaped(), (c ? c->TitleCaption() : campo).toHtmlEscaped());
    }
    m_painel->setText(QStringLiteral("Agrupado por: ") + partes.join(QStringLiteral(" › ")));
}

void TKyAgrupamentoGrade::montarArvore()
{
    // Keeps the signals raised by clearing and filling from moving the dataset's cursor or
    // changing the collapsed set.
    m_montando = true;
    m_arvore->clear();
    const DataSetModel* modelo = m_grade->dataSetModel();
    QStringList titulos;
    const QHeaderView* cabecalho = m_grade->horizontalHeader();
    std::vector<int> colunas;
    for (int v = 0; v < cabecalho->count(); ++v) {
        // Goes by visual position, so the tree follows columns the user has moved and leaves out
        // hidden ones.
        const int c = cabecalho->logicalIndex(v);
        if (c >= 0 && !m_grade->isColumnHidden(c)) {
            colunas.push_back(c);
            titulos << modelo->headerData(c, Qt::Horizontal).toString();
        }
    }
    m_arvore->setColumnCount(int(colunas.size()));
    m_arvore->setHeaderLabels(titulos);
    for (std::size_t i = 0; i < colunas.size(); ++i)
        m_arvore->setColumnWidth(int(i), cabecalho->sectionSize(colunas[i]));
    // Set before encher runs, which uses it to turn tree column i into a model column.
    m_arvoreColunas = colunas;
    for (const auto& g : m_grupos.Grupos())
        encher(nullptr, *g);
    m_montando = false;
}

void TKyAgrupamentoGrade::encher(QTreeWidgetItem* Pai, const TKyGridGrupos::Grupo& G)
{
    const DataSetModel* modelo = m_grade->dataSetModel();
    auto* item = Pai ? new QTreeWidgetItem(Pai) : new QTreeWidgetItem(m_arvore);
    item->setData(0, Qt::UserRole + 1, G.Chave);
    item->setText(0, m_grupos.TextoTitulo(G));
    QFont negrito = item->font(0);
    negrito.setBold(true);
    for (std::size_t i = 0; i < m_arvoreColunas.size(); ++i) {
        item->setFont(int(i), negrito);
        const Field* f = modelo->fieldAt(m_arvoreColunas[i]);
        const QString soma = f ? m_grupos.TextoSoma(G, f->FieldName()) : QString();
        // The first column holds the group's title, so a sum is written only from the second on.
        if (i > 0 && !soma.isEmpty())
            item->setText(int(i), soma);
    }
    for (const auto& filho : G.Filhos)
        encher(item, *filho);
    for (int r : G.Linhas) {
        auto* registro = new QTreeWidgetItem(item);
        registro->setData(0, Qt::UserRole, r);
        for (std::size_t i = 0; i < m_arvoreColunas.size(); ++i) {
            const QModelIndex celula = modelo->index(r, m_arvoreColunas[i]);
            registro->setText(int(i), celula.data().toString());
            registro->setTextAlignment(int(i), Qt::Alignment(celula.data(Qt::TextAlignmentRole).toInt()));
        }
    }
    // Restores the state kept by key, so a rebuild does not reopen what the user closed.
    item->setExpanded(!m_grupos.Recolhido(G.Chave));
}

bool TKyAgrupamentoGrade::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // A column's header let go over the panel groups by that column.
    const bool botao = Evento->type() == QEvent::MouseButtonPress || Evento->type() == QEvent::MouseButtonRelease;
    if (botao && m_grade && Objeto == m_grade->horizontalHeader()->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(Evento);
        if (Evento->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // Off any section this gives -1, which the release below takes as no drag.
            m_secaoArrastada = m_grade->horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
        } else if (Evento->type() == QEvent::MouseButtonRelease && m_secaoArrastada >= 0) {
            // Cleared at once, so one press serves one release.
            const int secao = std::exchange(m_secaoArrastada, -1);
            // The header keeps the mouse during a drag, so the position goes through global
            // coordinates to reach the panel.
            const QPoint noPainel = m_painel->mapFromGlobal(mouse->globalPosition().toPoint());
            const Field* f = m_grade->dataSetModel()->fieldAt(secao);
            if (f && m_painel->rect().contains(noPainel)) {
                const QString campo = f->FieldName();
                KyGuarded([&] { AgruparPor(campo); });
                // Only a release over the panel is kept from the header; presses and other
                // releases go on to it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(Objeto, Evento);
}

TKyAgrupamentoGrade* KyAgrupamentoGrade(TKyDBGrid& Grade)
{
    // The grid's parent widget becomes the parent and deletes it.
    return new TKyAgrupamentoGrade(Grade);
}
