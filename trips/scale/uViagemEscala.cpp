/*
 * Drives a wizard that narrows down trips by dates, trip number, type and lists of entities, then
 * opens a page where the crew and vehicles of the trips found are scaled. The constructor builds
 * the pages, CriarLista makes a dataset, grid and buttons for each filter list, and Preparar later
 * gives the datasets their columns and typed-key lookups, so it must run before a list is used.
 * Rows reach a list by typing a key, by a search, from the session's own section or in bulk.
 * Changing page is the control point: it validates the first page, posts pending edits, closes the
 * trip datasets on leaving the scale page and loads trips on entering it. Filtro turns the editors
 * and lists into the filter structure, and the free functions at the end open the form empty or
 * already positioned on a trip.
 */
#include "uViagemEscala.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "Principal.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uEvento.h"
#include "uParametro.h"
#include "uRSClientZeos.h"
#include "uLayoutPagina.h"
#include "uServicosViagem.h"
#include "uViagemEscalaDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

#include <deque>

namespace {

// The kind selects the branch in CriarLista, Preparar and AdicionarMinha, so a new kind needs a
// case in each of them. The values must stay zero or positive, because AdicionarMinha reads a
// negative kind as a request for the session's own entity.
enum TTipoListaEscala { tlPoderConcedente, tlLinha, tlVeiculo, tlRegiao, tlUF, tlLocalidade, tlSeccionamento };

// Collects the Ids by walking the dataset. A null or closed dataset gives an empty list, which the
// filter takes as no restriction, the same as a list the user left empty.
QList<int> IdsDaLista(TKyClientDataSet* cds)
{
    QList<int> r;
    if (!cds || !cds->Active())
        return r;
    // The walk moves the cursor of a dataset shown in a grid, so the controls are held off and the
    // user's current row is put back when this goes out of scope.
    DisabledControls quieto(*cds, DisabledControls::RestoreCursor);
    // A row without an Id, such as one whose key was never filled in, is skipped, so it does not
    // turn into a filter value.
    for (cds->First(); !cds->Eof(); cds->Next())
        if (!cds->FieldByName("Id").IsNull())
            r << cds->FieldByName("Id").AsInteger();
    return r;
}

// Creates a button, adds it to the row and connects its click. The button is also the context of
// the connection, so the action is dropped along with it.
QPushButton* BotaoLista(QWidget* pai, QBoxLayout* linha, const char* nome, const char* texto,
                        std::function<void()> acao, const char* dica = nullptr)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    if (dica)
        b->setToolTip(QString::fromUtf8(dica));
    linha->addWidget(b);
    KyConnect(b, &QPushButton::clicked, b, std::move(acao));
    return b;
}

} // namespace

// One filter list: its dataset, grid and kind.
struct TFViagemEscala::TLista {
    // The form is the parent of the dataset and data source and the group box is the parent of the
    // grid, so none of the three is deleted through this struct; the struct itself belongs to
    // FListas.
    TKyClientDataSet* cds = nullptr;
    TKyDataSource* dts = nullptr;
    TKyDBGrid* grd = nullptr;
    // Normally a TTipoListaEscala value; the "Minha" buttons make it negative for the length of
    // one AdicionarMinha call.
    int Tipo = 0;
};

// Builds the first page from a layout table that also fills the member pointers through Into, then
// the filter pages, the scale page and the refresh timer. The lists have no columns yet when it
// ends; Preparar adds them.
TFViagemEscala::TFViagemEscala(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FViagemEscala"));
    setWindowTitle(QStringLiteral("Escala de veículos, motoristas e cobradores"));
    resize(900, 620);
    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros principais e clique em Avançar."));

    // Shortens the rows of the trip type boxes. The ticked defaults match those of TFiltroEscala:
    // everything but Deslocamento.
    const auto tipo = [](const char* nome, const char* texto, bool marcada, QCheckBox** into) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Caption = texto, .Default = marcada, .Into = into};
    };
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = " Saída da viagem ", .Rows = {
            {.Name = "edtDataSaidaInicial", .Caption = "Data inicial", .Width = 12, .Into = &edtDataSaidaInicial},
            {.Name = "edtDataSaidaFinal", .Caption = "Data final", .Width = 12, .Beside = true,
             .Into = &edtDataSaidaFinal},
        }},
        {.Kind = ckGroup, .Caption = " Vizo de viagem ", .Rows = {
            {.Name = "edtVizoViagemInicial", .Caption = "Número inicial", .Width = 10, .Into = &edtVizoViagemInicial},
            {.Name = "edtVizoViagemFinal", .Caption = "Número final", .Width = 10, .Beside = true,
             .Into = &edtVizoViagemFinal},
        }},
        {.Kind = ckGroup, .Caption = " Tipos de viagem ", .Rows = {
            tipo("chkViagemDireta", "Direta", true, &chkViagemDireta),
            tipo("chkViagemIntermediaria", "Intermediária", true, &chkViagemIntermediaria),
            tipo("chkViagemNormal", "Normal", true, &chkViagemNormal),
            tipo("chkViagemExtra", "Extra", true, &chkViagemExtra),
            tipo("chkViagemDeslocamento", "Deslocamento", false, &chkViagemDeslocamento),
        }},
    });
    // clang-format on
    setActiveControl(edtDataSaidaInicial->Editor());

    CriarPaginasFiltro();
    CriarPaginaEscala();

    TimerAtualizarEscala = new QTimer(this);
    TimerAtualizarEscala->setObjectName(QStringLiteral("TimerAtualizarEscala"));
    TimerAtualizarEscala->setInterval(200);
    KyConnect(TimerAtualizarEscala, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default, so it is stopped before the refresh to make each start give
        // a single update. Starting it again within the 200 ms restarts the wait, which merges
        // quick changes into one refresh.
        TimerAtualizarEscala->stop();
        AtualizarEscala();
    });
}

// Frees just the TLista structs. The datasets, data sources and grids go with their Qt parents,
// which are destroyed after this body has run.
TFViagemEscala::~TFViagemEscala()
{
    for (TLista* l : FListas)
        delete l;
}

// Builds one filter list inside a page and returns its dataset, which the caller keeps in a
// member. The same list is also recorded in FListas, so loops over the lists and the named members
// reach the same dataset.
TKyClientDataSet* TFViagemEscala::CriarLista(WizardPage* Pagina, const char* Nome, const char* Titulo, int Tipo)
{
    auto* lista = new TLista;
    lista->Tipo = Tipo;
    lista->cds = new TKyClientDataSet(this);
    lista->cds->setObjectName(QLatin1String(Nome));
    lista->dts = new TKyDataSource(lista->cds, this);
    FListas.push_back(lista);

    auto* grupo = new QGroupBox(QString::fromUtf8(Titulo), Pagina);
    auto* caixa = new QVBoxLayout(grupo);
    auto* botoes = new QHBoxLayout;
    // Drops the "cds" prefix to derive the other object names: "cdsLinha" gives "Linha", and from
    // it "btnLinhaNovo" and "grdLinha". A name passed in must therefore start with a three-letter
    // prefix.
    const QByteArray base = QByteArray(Nome).mid(3);
    // BotaoLista takes a plain char pointer, so the composed names have to live somewhere until it
    // has copied them. Adding to the end of a deque does not move the earlier elements, which
    // keeps the pointers handed out valid until this method returns.
    std::deque<QByteArray> nomes;
    const auto nome = [&base, &nomes](const char* acao) {
        nomes.push_back("btn" + base + acao);
        return nomes.back().constData();
    };
    // The click handlers outlive this method, so they refer to the heap object and not to the
    // local pointer. The object must stay at the same address until the destructor deletes it.
    TLista& l = *lista;
    BotaoLista(grupo, botoes, nome("Novo"), "Novo", [this, &l] { AdicionarMinha(l); });
    BotaoLista(grupo, botoes, nome("Excluir"), "Excluir", [&l] {
        if (l.cds->Active() && !l.cds->IsEmpty())
            l.cds->Delete();
    });
    BotaoLista(grupo, botoes, nome("Salvar"), "Salvar", [&l] {
        if (l.cds->IsEditing())
            l.cds->Post();
    });
    BotaoLista(grupo, botoes, nome("Cancelar"), "Cancelar", [&l] {
        if (l.cds->IsEditing())
            l.cds->Cancel();
    });
    // Adds the button that lists the session's own entity. It shares AdicionarMinha with "Novo"
    // and differs just in the sign of the kind.
    const auto minha = [&, this](const char* texto) {
        BotaoLista(grupo, botoes, nome("Minha"), texto, [this, &l] {
            const int atual = l.Tipo;
            // The offset of one keeps kind 0 distinguishable once negated. For tlRegiao, which is
            // 3, this gives -4, and AdicionarMinha gets 3 back from -1 - (-4).
            l.Tipo = -1 - atual; // the session's own entity
            // Restores the kind even when AdicionarMinha raises, for instance on a duplicate Id.
            // Without it the list would keep a negative kind, and "Novo" would stop opening the
            // search.
            const auto volta = qScopeGuard([&l, atual] { l.Tipo = atual; });
            AdicionarMinha(l);
        });
    };
    // Concedentes, lines and vehicles get no button here, since they have no session entity to
    // offer. Sections get the most, because they can also be added in bulk.
    switch (Tipo) {
    case tlRegiao: minha("Minha região"); break;
    case tlUF: minha("Meu Estado"); break;
    case tlLocalidade: minha("Minha cidade"); break;
    case tlSeccionamento:
        minha("Meu setor");
        // Adds the sections of the state picked in the search; closing the search without a choice
        // leaves the list as it is.
        BotaoLista(grupo, botoes, nome("UF"), "UF", [this, &l] {
            TUF uf;
            if (GetBusca().UF(uf))
                AdicionarSeccionamentos(l, QStringLiteral("UF.Id = :UF_Id"), {{"UF_Id", uf.Id}});
        });
        // What a group means depends on the configured type: 0 takes the section ids returned by
        // Verificar_ListaPoloIds, 1 lets the user pick a section group and takes its items, and
        // any other value does nothing.
        BotaoLista(grupo, botoes, nome("Grupo"), "Grupo", [this, &l] {
            const int tipo = DM->Verificar_TipoGrupoSeccionamento();
            if (tipo == 0) {
                TCEEM ceem;
                const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
                // An empty IN () is not valid SQL in common databases, so an empty id list ends
                // here without a query.
                if (polos.isEmpty())
                    return;
                SqlBinds binds;
                QList<Variant> v;
                for (int id : polos)
                    v << Variant(id);
                // KyBindList supplies the markers placed between the parentheses and records the
                // matching values in binds, so the ids travel as parameters and not as SQL text.
                const QString marcas = KyBindList("Polo", v, binds);
                AdicionarSeccionamentos(l, QStringLiteral("Seccionamento.Id IN (") + marcas + QLatin1Char(')'), binds);
            } else if (tipo == 1) {
                TGrupoSeccionamento g;
                if (GetBusca().GrupoSeccionamento(g))
                    AdicionarSeccionamentos(
                        l,
                        QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM "
                                       "GrupoSeccionamentoItem  WHERE GrupoSeccionamento_Id = :Grupo_Id)"),
                        {{"Grupo_Id", g.Id}});
            }
        });
        BotaoLista(
            grupo, botoes, nome("Limpar"), "Limpar",
            [&l] {
                if (l.cds->Active() && ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
                    l.cds->EmptyDataSet();
            },
            "Excluir todos registros");
        break;
    default: break;
    }
    botoes->addStretch(1);
    caixa->addLayout(botoes);
    lista->grd = new TKyDBGrid(grupo);
    lista->grd->setObjectName(QStringLiteral("grd") + QString::fromLatin1(base));
    lista->grd->setDataSource(lista->dts);
    caixa->addWidget(lista->grd, 1);
    // The first list of a page creates the horizontal layout and a second one finds it and joins
    // it. With the same stretch for both, the origin and destination lists share the width.
    auto* layout = qobject_cast<QBoxLayout*>(Pagina->layout());
    if (!layout) {
        layout = new QHBoxLayout(Pagina);
        layout->setContentsMargins(8, 8, 8, 8);
    }
    layout->addWidget(grupo, 1);
    return lista->cds;
}

// Creates the filter pages. Region, state, locality and section pages hold an origin list and a
// destination list, and origin is created first so that it stands on the left.
void TFViagemEscala::CriarPaginasFiltro()
{
    const auto pagina = [this](const char* nome, const char* titulo) {
        auto* p = new WizardPage(Assistente);
        p->setObjectName(QLatin1String(nome));
        p->setTitle(QString::fromUtf8(titulo));
        p->setSubtitle(QStringLiteral("Informe os registros desejados e clique em Avançar. "
                                      "Deixe a lista vazia para considerar todos."));
        return p;
    };
    pagPoderConcedente = pagina("pagPoderConcedente", "Concedentes");
    cdsPoderConcedente = CriarLista(pagPoderConcedente, "cdsPoderConcedente", "Concedentes", tlPoderConcedente);
    pagLinha = pagina("pagLinha", "Linhas");
    cdsLinha = CriarLista(pagLinha, "cdsLinha", "Linhas", tlLinha);
    pagVeiculo = pagina("pagVeiculo", "Veículos");
    cdsVeiculo = CriarLista(pagVeiculo, "cdsVeiculo", "Veículos", tlVeiculo);
    pagRegiao = pagina("pagRegiao", "Regiões");
    cdsRegiaoOrigem = CriarLista(pagRegiao, "cdsRegiaoOrigem", "Regiões de origem", tlRegiao);
    cdsRegiaoDestino = CriarLista(pagRegiao, "cdsRegiaoDestino", "Regiões de destino", tlRegiao);
    pagUF = pagina("pagUF", "Estados");
    cdsUFOrigem = CriarLista(pagUF, "cdsUFOrigem", "Estados de origem", tlUF);
    cdsUFDestino = CriarLista(pagUF, "cdsUFDestino", "Estados de destino", tlUF);
    pagLocalidade = pagina("pagLocalidade", "Localidade");
    cdsLocalidadeOrigem = CriarLista(pagLocalidade, "cdsLocalidadeOrigem", "Localidades de origem", tlLocalidade);
    cdsLocalidadeDestino = CriarLista(pagLocalidade, "cdsLocalidadeDestino", "Localidades de destino", tlLocalidade);
    pagSeccionamento = pagina("pagSeccionamento", "Seccionamentos");
    cdsSeccOrigem = CriarLista(pagSeccionamento, "cdsSeccOrigem", "Seccionamentos de origem", tlSeccionamento);
    cdsSeccDestino = CriarLista(pagSeccionamento, "cdsSeccDestino", "Seccionamentos de destino", tlSeccionamento);
}

// Gives each list its columns, its unique Id index and the handler that completes a row from the
// typed key. The handlers look fields up by name, so they can be set only after Criar has defined
// the columns of that kind.
void TFViagemEscala::Preparar()
{
    TFBaseAssMap::Preparar();
    // Sections are the one kind with a display order of their own, by country, state, locality and
    // name; the empty text leaves the others as they are.
    const auto ordem = [](int t) {
        return t == tlSeccionamento ? QStringLiteral("Pais;UF;Localidade;Nome") : QString();
    };
    for (TLista* l : FListas) {
        switch (l->Tipo) {
        case tlPoderConcedente:
            l->cds->Criar({{"Id", ftInteger, 0, "Id", 10},
                           {"Descricao", ftString, 30, "Descrição", 25, coSomenteLeitura},
                           {"UF", ftString, 2, "UF", 5, coSomenteLeitura},
                           {"Pais", ftString, 30, "País", 20, coSomenteLeitura}});
            break;
        case tlLinha:
            l->cds->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                           {"Codigo", ftString, 5, "Código", 10},
                           {"Descricao", ftString, 65, "Descrição", 40, coSomenteLeitura},
                           {"Tipo", ftString, 10, "Tipo", 10, coSomenteLeitura}});
            break;
        case tlVeiculo:
            l->cds->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                           {"Codigo", ftInteger, 0, "Código", 10},
                           {"Placa", ftString, 8, "Placa", 12, coSomenteLeitura},
                           {"AnoChassi", ftSmallint, 0, "Ano do chassi", 10, coSomenteLeitura},
                           {"QtdPoltrona", ftInteger, 0, "Poltronas", 10, coSomenteLeitura},
                           {"Empresa", ftString, 50, "Empresa", 30, coSomenteLeitura}});
            break;
        case tlRegiao:
            l->cds->Criar({{"Id", ftInteger, 0, "Id", 10}, {"Nome", ftString, 40, "Nome", 50, coSomenteLeitura}});
            break;
        case tlUF:
            l->cds->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                           {"Sigla", ftString, 2, "Sigla", 10},
                           {"Nome", ftString, 30, "Nome", 30, coSomenteLeitura},
                           {"Pais", ftString, 30, "País", 20, coSomenteLeitura}});
            break;
        case tlLocalidade:
            l->cds->Criar({{"Id", ftInteger, 0, "Id", 10},
                           {"Nome", ftString, 40, "Nome", 25, coSomenteLeitura},
                           {"UF", ftString, 2, "UF", 5, coSomenteLeitura},
                           {"Pais", ftString, 30, "País", 20, coSomenteLeitura}});
            break;
        case tlSeccionamento:
            l->cds->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                           {"Codigo", ftString, 4, "Código", 10},
                           {"Nome", ftString, 30, "Nome", 25, coSomenteLeitura},
                           {"Localidade", ftString, 30, "Localidade", 15, coSomenteLeitura},
                           {"UF", ftString, 2, "UF", 5, coSomenteLeitura},
                           {"Pais", ftString, 30, "País", 15, coSomenteLeitura}});
            break;
        }
        // The unique index on Id is what refuses a repeated entity when a row is posted, whichever
        // way the row was added.
        l->cds->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
        if (!ordem(l->Tipo).isEmpty())
            l->cds->setIndexFieldNames(ordem(l->Tipo));
        // The key typed in the grid fills the rest of the row.
        TKyClientDataSet* cds = l->cds;
        TEvento& e = GetEvento();
        const auto chave = [cds](const char* campo, FieldSetTextEvent f) { cds->FieldByName(campo).OnSetText = f; };
        switch (l->Tipo) {
        case tlPoderConcedente:
            // Looks the typed Id up and fills the whole row, including the columns the user cannot
            // edit. Text that is not a number becomes 0 in toInt, so "abc" is searched as Id 0
            // and, when nothing has that Id, raises the error that quotes what was typed.
            chave("Id", [cds](Field&, const QString& t) {
                auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
                    SELECT PoderConcedente.Id, PoderConcedente.Descricao, UF.Sigla AS UF, Pais.Nome AS Pais
                      FROM PoderConcedente LEFT JOIN UF ON UF.Id = PoderConcedente.UF_Id
                      LEFT JOIN Pais ON Pais.Id = UF.Pais_Id WHERE PoderConcedente.Id = :Id)"),
                                     {{"Id", t.trimmed().toInt()}});
                if (q->IsEmpty())
                    RaiseErrorFmt(QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"), {Variant(t)});
                for (const char* c : {"Id", "Descricao", "UF", "Pais"})
                    cds->ForceValue(QLatin1String(c), q->FieldByName(c).Value());
            });
            break;
        case tlLinha:
            chave("Codigo", [cds, &e](Field&, const QString& t) {
                e.LinhaSetText(*cds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Descricao"), t);
                // LinhaSetText is given no field for the line's type, so that column takes a
                // second query, made only when the lookup has left an Id in the row.
                if (!cds->FieldByName("Id").IsNull())
                    cds->ForceValue(QStringLiteral("Tipo"),
                                    KyScalar(DM->Connection, QStringLiteral("SELECT Tipo FROM Linha WHERE Id = :Id"),
                                             {{"Id", cds->FieldByName("Id").AsInteger()}}));
            });
            break;
        case tlVeiculo:
            chave("Codigo", [cds, &e](Field&, const QString& t) {
                e.VeiculoSetTextOld(*cds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Placa"),
                                    QStringLiteral("AnoChassi"), QStringLiteral("QtdPoltrona"),
                                    QStringLiteral("Empresa"), t, QString());
            });
            break;
        case tlRegiao:
            chave("Id", [cds, &e](Field&, const QString& t) {
                e.RegiaoSetText(*cds, QStringLiteral("Id"), QStringLiteral("Nome"), t);
            });
            break;
        case tlUF:
            chave("Sigla", [cds, &e](Field&, const QString& t) {
                e.UFSetText(*cds, QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                            QStringLiteral("Pais"), t);
            });
            break;
        case tlLocalidade:
            chave("Id", [cds, &e](Field&, const QString& t) {
                e.LocalidadeSetText(*cds, QStringLiteral("Id"), QStringLiteral("Nome"), t);
            });
            break;
        case tlSeccionamento:
            chave("Codigo", [cds, &e](Field&, const QString& t) {
                e.SeccionamentoSetText(*cds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nome"),
                                       QStringLiteral("Localidade"), QStringLiteral("UF"), QStringLiteral("Pais"), t,
                                       false);
            });
            break;
        }
    }
    DescreverEscala();
}

// The entity's search (kind >= 0) or the session's own entity (kind < 0), appended and posted;
// an Id already listed is refused by the list's unique index.
void TFViagemEscala::AdicionarMinha(TLista& l)
{
    if (!l.cds->Active())
        return;
    // A row still being edited is posted first, so that the new Append does not start on top of
    // it. If that post is refused, the exception ends the call before a search opens.
    if (l.cds->IsEditing())
        l.cds->Post();
    std::vector<std::pair<const char*, Variant>> valores;
    // The search fills a local structure, and a search that returns false ends the method before
    // Append, leaving no blank row behind. The names paired with the values must be columns that
    // Preparar created for the kind.
    if (l.Tipo >= 0) {
        TBusca& b = GetBusca();
        switch (l.Tipo) {
        case tlPoderConcedente: {
            TPoderConcedente p;
            if (!b.PoderConcedente(p, false))
                return;
            valores = {{"Id", p.Id}, {"Descricao", p.Descricao}, {"UF", p.UF}, {"Pais", p.Pais}};
            break;
        }
        case tlLinha: {
            TLinha p;
            if (!b.Linha(p, false))
                return;
            valores = {{"Id", p.Id}, {"Codigo", p.Codigo}, {"Descricao", p.Descricao}, {"Tipo", p.Tipo}};
            break;
        }
        case tlVeiculo: {
            TVeiculo p;
            if (!b.Veiculo(p, QString(), false))
                return;
            valores = {{"Id", p.Id},
                       {"Codigo", p.Codigo.toInt()},
                       {"Placa", p.Placa},
                       {"AnoChassi", p.AnoChassi},
                       {"QtdPoltrona", p.Poltronas},
                       {"Empresa", p.Empresa_NomeUsual}};
            break;
        }
        case tlRegiao: {
            TRegiao p;
            if (!b.Regiao(p, QString()))
                return;
            valores = {{"Id", p.Id}, {"Nome", p.Nome}};
            break;
        }
        case tlUF: {
            TUF p;
            if (!b.UF(p))
                return;
            valores = {{"Id", p.Id}, {"Sigla", p.Sigla}, {"Nome", p.Nome}, {"Pais", p.Pais}};
            break;
        }
        case tlLocalidade: {
            TLocalidade p;
            if (!b.Localidade(p))
                return;
            valores = {{"Id", p.Id}, {"Nome", p.Nome}, {"UF", p.UF_Sigla}, {"Pais", p.Pais_Nome}};
            break;
        }
        case tlSeccionamento: {
            TSeccionamento p;
            if (!b.Seccionamento(p, false))
                return;
            valores = {{"Id", p.Id}, {"Codigo", p.Codigo}, {"Nome", p.Nome}, {"Localidade", p.Cidade},
                       {"UF", p.UF}, {"Pais", p.Pais}};
            break;
        }
        }
    } else {
        // Undoes the encoding made by the "Minha" button. The queries below all start from the
        // user's section and climb to the entity wanted, and their column names and aliases must
        // equal the list's field names, since the copy further down goes by name.
        const int tipo = -1 - l.Tipo;
        QString sql;
        switch (tipo) {
        case tlRegiao:
            // The inner joins require the whole chain to exist: a section whose state is linked to
            // no PaisRegiao returns no row and ends in the error below.
            sql = QStringLiteral(
                "SELECT Regiao.Id, Regiao.Nome FROM Seccionamento"
                " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                " JOIN UF ON UF.Id = Localidade.UF_Id JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                " JOIN Regiao ON Regiao.Id = PaisRegiao.Regiao_Id WHERE Seccionamento.Id = :Id");
            break;
        case tlUF:
            sql = QStringLiteral("SELECT UF.Id, UF.Sigla, UF.Nome, Pais.Nome AS Pais FROM Seccionamento"
                                 " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                 " JOIN UF ON UF.Id = Localidade.UF_Id JOIN Pais ON Pais.Id = UF.Pais_Id"
                                 " WHERE Seccionamento.Id = :Id");
            break;
        case tlLocalidade:
            sql = QStringLiteral("SELECT Localidade.Id, Localidade.Nome, UF.Sigla AS UF, Pais.Nome AS Pais"
                                 " FROM Seccionamento JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                 " JOIN UF ON UF.Id = Localidade.UF_Id JOIN Pais ON Pais.Id = UF.Pais_Id"
                                 " WHERE Seccionamento.Id = :Id");
            break;
        default:
            sql = QStringLiteral("SELECT Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome,"
                                 " Localidade.Nome AS Localidade, UF.Sigla AS UF, Pais.Nome AS Pais FROM Seccionamento"
                                 " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                 " JOIN UF ON UF.Id = Localidade.UF_Id JOIN Pais ON Pais.Id = UF.Pais_Id"
                                 " WHERE Seccionamento.Id = :Id");
            break;
        }
        auto q = KyOpenQuery(DM->Connection, sql, {{"Id", GetSession().GetAsInteger("Seccionamento_Id")}});
        if (q->IsEmpty())
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        for (int i = 0; i < q->FieldCount(); ++i)
            valores.push_back({nullptr, q->FieldAt(i).Value()});
        // Append, fill and post form one step. If Post refuses the row, for example because the Id
        // is already listed, Cancel discards the half-made row before the error goes on, so the
        // list is not left in edit mode.
        l.cds->Append();
        try {
            for (int i = 0; i < q->FieldCount(); ++i)
                l.cds->ForceValue(q->FieldAt(i).FieldName(), q->FieldAt(i).Value());
            l.cds->Post();
        } catch (...) {
            l.cds->Cancel();
            throw;
        }
        return;
    }
    // A row found by a search is filled but not posted here. It stays open until "Salvar" or
    // "Cancelar" is pressed, or until another row is added or the page changes, both of which post
    // it.
    l.cds->Append();
    for (const auto& [campo, valor] : valores)
        l.cds->ForceValue(QLatin1String(campo), valor);
}

// Adds the sections that match a condition, in bulk. Condicao goes into the SQL text right after
// WHERE, so it may name only the tables joined here and must carry its values as markers filled
// from Binds.
void TFViagemEscala::AdicionarSeccionamentos(TLista& l, const QString& Condicao, const SqlBinds& Binds)
{
    if (l.cds->IsEditing())
        l.cds->Post();
    auto q = KyOpenQuery(
        DM->Connection,
        QStringLiteral("SELECT Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome,"
                       " Localidade.Nome AS Localidade, UF.Sigla AS UF, Pais.Nome AS Pais"
                       " FROM Seccionamento JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                       " JOIN UF ON UF.Id = Localidade.UF_Id"
                       " LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                       " JOIN Pais ON Pais.Id = UF.Pais_Id WHERE ")
            + Condicao + QStringLiteral(" ORDER BY Pais.Nome, UF.Sigla, Localidade.Nome, Seccionamento.Nome"),
        Binds);
    // Taken after the pending row was posted, so that row counts as listed. Sections already
    // present are skipped quietly, where the unique index would have raised an error and stopped
    // the batch halfway.
    const QList<int> ja = IdsDaLista(l.cds);
    const DisabledControls quieto(*l.cds, DisabledControls::FirstRecord);
    for (q->First(); !q->Eof(); q->Next()) {
        // Field 0 is Seccionamento.Id, so Id has to remain the first column of the SELECT above.
        if (ja.contains(q->FieldAt(0).AsInteger()))
            continue;
        l.cds->Append();
        for (int i = 0; i < q->FieldCount(); ++i)
            l.cds->ForceValue(q->FieldAt(i).FieldName(), q->FieldAt(i).Value());
        l.cds->Post();
    }
}

// Copies the form's state into a plain structure with no link to the widgets. Empty editors stay
// unset and empty lists stay empty, both meaning no restriction. Nothing is checked here;
// ValidarPrincipal does that when the first page is left.
escala::TFiltroEscala TFViagemEscala::Filtro() const
{
    escala::TFiltroEscala f;
    f.Viagem_Id = Viagem_Id;
    if (!edtDataSaidaInicial->IsNull())
        f.DataSaidaInicial = edtDataSaidaInicial->AsDate();
    if (!edtDataSaidaFinal->IsNull())
        f.DataSaidaFinal = edtDataSaidaFinal->AsDate();
    if (!edtVizoViagemInicial->IsNull())
        f.VizoViagemInicial = edtVizoViagemInicial->AsInteger();
    if (!edtVizoViagemFinal->IsNull())
        f.VizoViagemFinal = edtVizoViagemFinal->AsInteger();
    f.Direta = chkViagemDireta->isChecked();
    f.Intermediaria = chkViagemIntermediaria->isChecked();
    f.Normal = chkViagemNormal->isChecked();
    f.Extra = chkViagemExtra->isChecked();
    f.Deslocamento = chkViagemDeslocamento->isChecked();
    f.PoderConcedente = IdsDaLista(cdsPoderConcedente);
    f.Linha = IdsDaLista(cdsLinha);
    f.Veiculo = IdsDaLista(cdsVeiculo);
    f.RegiaoOrigem = IdsDaLista(cdsRegiaoOrigem);
    f.RegiaoDestino = IdsDaLista(cdsRegiaoDestino);
    f.UFOrigem = IdsDaLista(cdsUFOrigem);
    f.UFDestino = IdsDaLista(cdsUFDestino);
    f.LocalidadeOrigem = IdsDaLista(cdsLocalidadeOrigem);
    f.LocalidadeDestino = IdsDaLista(cdsLocalidadeDestino);
    f.SeccOrigem = IdsDaLista(cdsSeccOrigem);
    f.SeccDestino = IdsDaLista(cdsSeccDestino);
    return f;
}

// Requires at least one complete range, dates or trip numbers. A start date alone is refused, but
// a start date together with both trip numbers passes, and that single date still goes into the
// filter.
void TFViagemEscala::ValidarPrincipal()
{
    const bool datas = !edtDataSaidaInicial->IsNull() && !edtDataSaidaFinal->IsNull();
    // Only a final date before the initial one is refused; equal dates select a single day.
    if (datas && edtDataSaidaFinal->AsDate() < edtDataSaidaInicial->AsDate())
        RaiseControlError(edtDataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
    for (TKyEdit* e : {edtVizoViagemInicial, edtVizoViagemFinal}) {
        bool ok = true;
        // toInt sets ok before the right side of the || reads it. "-3" fails the sign test, "12a"
        // converts to 0 and is caught by !ok, and 0 itself is accepted. This must come before the
        // range test below, which reads the same editors as integers.
        if (!e->IsNull() && (e->Text().trimmed().toInt(&ok) < 0 || !ok))
            RaiseControlErrorFmt(e->Editor(), QStringLiteral("Valor inválido no campo '%s'"),
                                 {Variant(e->LabelCaption())});
    }
    const bool vizos = !edtVizoViagemInicial->IsNull() && !edtVizoViagemFinal->IsNull();
    if (vizos && edtVizoViagemFinal->AsInteger() < edtVizoViagemInicial->AsInteger())
        RaiseControlError(edtVizoViagemInicial->Editor(), QStringLiteral("Intervalo inválido."));
    if (!datas && !vizos)
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
}

// Prepares the lists on the first show. The functions that open the form on a given trip call
// Preparar themselves before showing it, and the Active test avoids doing it again.
void TFViagemEscala::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsPoderConcedente->Active())
        Preparar();
}

// Runs before the page changes. The order matters: validate, post the edits of the page being
// left, release the scale page, then load. An exception at any step keeps the later ones from
// running.
void TFViagemEscala::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // ToPage is passed by reference, so the base class can clear it; with no target page there is
    // nothing to validate, post or load.
    if (!ToPage)
        return;
    WizardPage* atual = Assistente->activePage();
    if (atual == pagMestre && ToPage != pagMestre)
        ValidarPrincipal();
    // The grid sits in a group box that sits in the page, hence the two parent steps to find the
    // lists of the page being left. Posting here brings a row still in edit into the filter, and a
    // refused row raises while its page is still showing.
    for (TLista* l : FListas)
        if (l->cds->Active() && l->cds->IsEditing() && l->grd->window() == window()
            && l->grd->parentWidget()->parentWidget() == atual)
            l->cds->Post();
    if (atual == pagEscala && ToPage != pagEscala) {
        // A refresh still waiting on the timer would otherwise run against datasets closed just
        // below. Pending vehicle and driver edits are posted before the Close calls, and the trip
        // list is closed last, after the datasets that detail it.
        TimerAtualizarEscala->stop();
        for (TKyZDataSet* ds : {dsViagemVeiculo, dsViagemMotorista})
            if (ds->IsEditing())
                ds->Post();
        for (TKyZDataSet* ds : {dsViagemVeiculo, dsViagemMotorista, dsViagemCobrador, dsViagemVizo, dsViagemSmartphone})
            ds->Close();
        cdsViagem->Close();
    }
    // Trips are loaded on each entry, so changes made to the filters on the earlier pages take
    // effect.
    if (ToPage == pagEscala)
        CarregarViagens();
}

// Returns the first page's session default: today in the sector's local time.
static TDateTime HojeNoSetor()
{
    // The time of day is cut off because the editors hold dates. Without a data module there is no
    // sector time to ask for, so today's date from TDateTime is used.
    return DM ? DM->Seccionamento_DataHora().datePart() : TDateTime::today();
}

TFViagemEscala* ExibirViagemEscala()
{
    // Has to be read before ObterForm, which supplies the form when there is none. Defaults are
    // set only on a new form, so one already open keeps its dates, filters and page.
    const bool nova = !FindForm<TFViagemEscala>();
    TFViagemEscala* form = TFBase::ObterForm<TFViagemEscala>(nullptr);
    if (nova) {
        form->edtDataSaidaInicial->setAsDate(HojeNoSetor());
        form->edtDataSaidaFinal->setAsDate(HojeNoSetor());
        form->Assistente->setActivePage(form->pagMestre);
    }
    return ShowForm<TFViagemEscala>(nullptr);
}

// Opens a separate modal form directly on the scale page for one trip. The form belongs to this
// function and is destroyed when the modal loop ends.
void AbrirViagemEscala(TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, int Viagem_Id)
{
    std::unique_ptr<TFViagemEscala> form(CreateForm<TFViagemEscala>());
    form->Preparar();
    // Starting from the first page makes the later jump go through the same checks as the user's
    // Avançar. Both dates are filled in, which is what ValidarPrincipal needs to let it pass.
    form->Assistente->setActivePage(form->pagMestre);
    form->edtDataSaidaInicial->setAsDate(DataSaidaInicial);
    form->edtDataSaidaFinal->setAsDate(DataSaidaFinal);
    // The trip and the dates must be set before pagEscala becomes active, because entering that
    // page is what loads the trips.
    form->Viagem_Id = Viagem_Id;
    form->Assistente->setActivePage(form->pagEscala);
    form->ShowModal();
}

// Opens the modal scale from a trip's number and not its Id: the form's Viagem_Id is left alone,
// and the trip is found by its departure date and VizoViagem.
void AbrirViagemEscalaVizo(int Viagem_Id, TDateTime DataSaida)
{
    const Variant vizo =
        KyScalar(DM->Connection, QStringLiteral("SELECT VizoViagem FROM Viagem WHERE Id = :Id"), {{"Id", Viagem_Id}});
    // Covers both a trip that does not exist and one without a number, and raises before a form is
    // created.
    if (vizo.isNullOrUnassigned())
        RaiseError(QStringLiteral("Número do vizo não definido para esta viagem."));
    std::unique_ptr<TFViagemEscala> form(CreateForm<TFViagemEscala>());
    form->Preparar();
    form->Assistente->setActivePage(form->pagMestre);
    // Both ranges are closed on a single value: number 120 on a given day becomes 120 to 120 from
    // that day to the same day, which passes the range tests because equal limits are allowed.
    form->edtDataSaidaInicial->setAsDate(DataSaida);
    form->edtDataSaidaFinal->setAsDate(DataSaida);
    form->edtVizoViagemInicial->setAsInteger(vizo.toInt());
    form->edtVizoViagemFinal->setAsInteger(vizo.toInt());
    form->Assistente->setActivePage(form->pagEscala);
    form->ShowModal();
}
