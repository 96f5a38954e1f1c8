// The scale page: the trip list, the five assignment tabs with their reload timer, the rules of
// each kind of assignment and the actions on the trip.

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "Principal.h"
#include "SqlConnection.h"
#include "uBaseAssDB.h"
#include "uCadViagem.h"
#include "uEvento.h"
#include "uParametro.h"
#include "uRSClientZeos.h"
#include "uServicos.h"
#include "uServicosViagem.h"
#include "uViagemEscala.h"
#include "uViagemEscalaDlg.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace {

// Font colour for cancelled rows. They stay in the grids, because the cancellation tables are
// reached by LEFT JOIN and not used to filter rows out, so the colour is what sets them apart at a
// glance.
const QColor CinzaCancelado(128, 128, 128);

// Creates a button, puts it at the end of the given row and ties its click to the action. The
// captions and hints go through fromUtf8 because they hold accented text, while object names are
// plain Latin-1. The hint is optional: with a null dica no tooltip is set. The returned pointer is
// kept in a form member so that the button can be reached later.
QPushButton* BotaoEscala(QWidget* pai, QBoxLayout* linha, const char* nome, const char* texto,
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

// Tells whether the current row of a tab carries a cancellation date. The tests run left to right
// and each protects the next: a closed or empty dataset gives false before any field is read, and
// FindField lets a dataset without DataCancel, such as the stretch map or smartphone one, answer
// false too.
bool LinhaCancelada(DataSet& ds)
{
    return ds.Active() && !ds.IsEmpty() && ds.FindField("DataCancel") && !ds.FieldByName("DataCancel").IsNull();
}

// The employee view of the crew datasets.
#define KY_SQL_FUNCIONARIO                                                                                             \
    "(SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.NomeUsual, PessoaFisica.CPF FROM Pessoa"                      \
    " JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id"                                               \
    " JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id)"

} // namespace

// Id of the trip under the cursor, or 0 when the list is closed or empty. The tab datasets, the
// stop queries and the driver filter all take their trip from here, so they follow the cursor of
// cdsViagem and have no copy of the id to keep in step.
int TFViagemEscala::ViagemAtual() const
{
    return cdsViagem->Active() && !cdsViagem->IsEmpty() ? cdsViagem->FieldByName("Viagem_Id").AsInteger() : 0;
}

// Line type of the trip under the cursor, handed to the driver filter together with the trip id.
// It is an empty string when there is no current trip.
QString TFViagemEscala::LinhaTipo() const
{
    return cdsViagem->Active() && !cdsViagem->IsEmpty() ? cdsViagem->FieldByName("Linha_Tipo").AsString() : QString();
}

// The column is an integer used as a flag: a value other than 0 means true. False is also the
// answer when no trip is current, so a caller that must tell the two apart has to test ViagemAtual
// as well.
bool TFViagemEscala::ViagemIntermediaria() const
{
    return cdsViagem->Active() && !cdsViagem->IsEmpty()
           && cdsViagem->FieldByName("Viagem_Intermediaria").AsInteger() != 0;
}

// Finds the stop with the lowest TempoTotal of the current trip, with the item id breaking ties so
// that the answer is stable. For items 7 and 9 at time 0 and item 8 at time 30 it returns item 7.
// Each call queries the database again.
TFViagemEscala::TParadaViagem TFViagemEscala::PrimeiraParada() const
{
    // The inner joins leave out an item that has no route complement or no stop record. The three
    // columns are read by position below, so their order in the SELECT must match the order of the
    // members of TParadaViagem.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT ViagemItem.Id, Seccionamento.Codigo, Seccionamento.Nome FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1)"),
                         {{"Viagem_Id", ViagemAtual()}});
    // A trip without stops, or no current trip, yields a default TParadaViagem, so callers get a
    // value and not an error.
    if (q->IsEmpty())
        return {};
    return {q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString(), q->FieldAt(2).AsString()};
}

// Mirror of PrimeiraParada: both sort keys are reversed, the tie-breaker included. With items 7
// and 9 at time 0 and item 8 at time 30 it returns item 8. On a trip with a single stop both
// methods return that same stop.
TFViagemEscala::TParadaViagem TFViagemEscala::UltimaParada() const
{
    // Keep the joins and the column order equal to those of PrimeiraParada; if only one query
    // changed, the two ends of a trip would be picked by different rules.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT ViagemItem.Id, Seccionamento.Codigo, Seccionamento.Nome FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id ORDER BY ViagemItem.TempoTotal DESC, ViagemItem.Id DESC LIMIT 1)"),
                         {{"Viagem_Id", ViagemAtual()}});
    if (q->IsEmpty())
        return {};
    return {q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString(), q->FieldAt(2).AsString()};
}

// Built anew on each call from the current trip and its line type, so a filter obtained earlier
// must not be reused after the cursor moves to another trip.
QString TFViagemEscala::FiltroMotorista() const
{
    return escala::FiltroMotorista(DM->Connection, ViagemAtual(), LinhaTipo());
}

// Builds the page from top to bottom: the trip buttons and grid, then the tab control with one
// dataset, source, grid and button row per tab. It only creates and wires the objects and opens no
// dataset. DescreverEscala dereferences the datasets made here, so it has to run afterwards.
void TFViagemEscala::CriarPaginaEscala()
{
    pagEscala = new WizardPage(Assistente);
    pagEscala->setObjectName(QStringLiteral("pagEscala"));
    pagEscala->setTitle(QStringLiteral("Escala"));
    pagEscala->setSubtitle(QStringLiteral("Viagens com respectivas escalas de veículos, motoristas e cobradores."));
    auto* caixa = new QVBoxLayout(pagEscala);
    caixa->setContentsMargins(8, 8, 8, 8);

    // The trip list is a client dataset and gets no connection here, unlike the tab datasets,
    // which are tied to DM->Connection in the aba lambda.
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    dtsViagem = new TKyDataSource(cdsViagem, this);
    auto* viagens = new QHBoxLayout;
    btnAlterarVizo = BotaoEscala(
        pagEscala, viagens, "btnAlterarVizo", "Alterar vizo", [this] { AlterarVizoViagem(); },
        "Alterar o número do \r\nmapa de viagem");
    btnDigitarCarro = BotaoEscala(
        pagEscala, viagens, "btnDigitarCarro", "Digitar carro", [this] { DigitarCarro(); },
        "Digitar carro em trânsito");
    btnDetalhes = BotaoEscala(
        pagEscala, viagens, "btnDetalhes", "Detalhes", [this] { Detalhes(); }, "Detalhes da viagem");
    btnAtualizar = BotaoEscala(
        pagEscala, viagens, "btnAtualizar", "Atualizar", [this] { CarregarViagens(); }, "Atualizar os dados");
    btnImprimir = BotaoEscala(
        pagEscala, viagens, "btnImprimir", "Imprimir", [this] { Imprimir(); }, "Imprimir esta escala");
    viagens->addStretch(1);
    caixa->addLayout(viagens);
    grdViagem = new TKyDBGrid(pagEscala);
    grdViagem->setObjectName(QStringLiteral("grdViagem"));
    grdViagem->setDataSource(dtsViagem);
    // The grid only shows and selects trips; changes to a trip go through the buttons above it.
    grdViagem->setReadOnly(true);
    caixa->addWidget(grdViagem, 1);
    // Moving to another trip restarts the reload timer, so the tabs need not be reloaded for each
    // row passed while scrolling. While FCarregando is set the restart is skipped, since the
    // cursor is then moved by the code and not by the user; the buttons are re-evaluated in both
    // cases.
    cdsViagem->AfterScroll = [this](DataSet&) {
        if (!FCarregando)
            ReiniciarTimer();
        HabilitarBotoes();
    };

    pgcEscala = new QTabWidget(pagEscala);
    pgcEscala->setObjectName(QStringLiteral("pgcEscala"));
    caixa->addWidget(pgcEscala, 1);
    // Builds one tab. The dataset, source and grid parameters are references to the form's
    // pointers, so the call fills the members directly. It returns the empty button row, to which
    // the caller adds the buttons that suit that tab.
    const auto aba = [this](const char* nome, const char* texto, TKyZDataSet*& ds, TKyDataSource*& dts, TKyDBGrid*& grd,
                            const char* nomeDs, const char* nomeGrade) {
        auto* w = new QWidget(pgcEscala);
        w->setObjectName(QLatin1String(nome));
        ds = new TKyZDataSet(this);
        ds->setObjectName(QLatin1String(nomeDs));
        ds->setConnection(&DM->Connection);
        dts = new TKyDataSource(ds, this);
        auto* l = new QVBoxLayout(w);
        auto* botoes = new QHBoxLayout;
        // The row joins the tab's layout before it has any button. Widgets added to it later are
        // therefore given the tab page as their parent by Qt.
        l->addLayout(botoes);
        grd = new TKyDBGrid(w);
        grd->setObjectName(QLatin1String(nomeGrade));
        grd->setDataSource(dts);
        grd->setReadOnly(true);
        // Although ds is a reference parameter, the capture copies the pointer it refers to, so
        // the handler stays valid after aba returns. That is why the dataset must be created
        // before this line.
        grd->OnGetColor = [ds](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
            // FindField is needed because two of the five tabs have no DataCancel field. The value
            // is read for the row being drawn, not for the current record; otherwise the whole
            // grid would take its colour from the selected row.
            Field* c = ds->FindField("DataCancel");
            if (g.DrawnRow() >= 0 && c && !ds->ViewValue(g.DrawnRow(), *c).isNullOrUnassigned())
                fonte = CinzaCancelado;
        };
        l->addWidget(grd, 1);
        pgcEscala->addTab(w, QString::fromUtf8(texto));
        // A change in the tab's data or in its current row can alter which actions apply, so the
        // buttons are re-evaluated from here as well as from the trip list's AfterScroll.
        dts->OnDataChange = [this](DataSource&, Field*) { HabilitarBotoes(); };
        return botoes;
    };
    // Initial parent for the buttons of the tabs. Adding each one to its row moves it to the page
    // of its own tab.
    QWidget* p = pgcEscala;
    auto* bv = aba("tabVeiculo", "Veículos", dsViagemVeiculo, dtsViagemVeiculo, grdViagemVeiculo, "dsViagemVeiculo",
                   "grdViagemVeiculo");
    // New vehicles, transshipments and their classification come from the vehicle services.
    btnVeiculoNovo = BotaoEscala(p, bv, "btnVeiculoNovo", "Novo", [this] {
        // The permission is checked first, before the count is read or the vehicle service is
        // called.
        DM->ActionList.VerificarPermissao("actEscalarVeiculo");
        // Counts the trip's vehicles still in use: a row with a cancellation or a transshipment
        // record is left out. With one vehicle cancelled and another transshipped the count is 0,
        // although ViagemVeiculo holds two rows.
        const int ativo = KyScalar(DM->Connection, QStringLiteral(R"(
            SELECT COUNT(*) FROM ViagemItem JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT * FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
               AND NOT EXISTS(SELECT * FROM Baldeacao WHERE Baldeacao.ViagemVeiculo_Id = ViagemVeiculo.Id))"),
                                   {{"Viagem_Id", ViagemAtual()}})
                              .toInt();
        // With no vehicle in use, the new one is proposed for the first stop of the trip. With at
        // least one in use the stop is passed as 0, so none is suggested. The first stop is
        // queried only in the former case.
        const int item = ativo == 0 ? PrimeiraParada().Id : 0;
        // The tab is reloaded only when the service reports true, as the service writes outside
        // dsViagemVeiculo and the grid would otherwise keep showing the old rows.
        if (TServico<TServicosVeiculoViagem>::Obter().Novo(ViagemAtual(), item))
            dsViagemVeiculo->RefreshAll();
    });
    btnVeiculoBaldeacao = BotaoEscala(p, bv, "btnVeiculoBaldeacao", "Baldeação", [this] {
        // A cancelled vehicle row cannot be changed. The error has to leave the handler here,
        // before the service is given the id of the row.
        if (LinhaCancelada(*dsViagemVeiculo))
            RaiseError(QStringLiteral("Não é permitido alterar."));
        if (TServico<TServicosVeiculoViagem>::Obter().Alterar(dsViagemVeiculo->FieldByName("Id").AsInteger()))
            dsViagemVeiculo->RefreshAll();
    });
    btnVeiculoClassificacao = BotaoEscala(p, bv, "btnVeiculoClassificacao", "Classificação técnica", [this] {
        // Takes the vehicle assignment's id, not the vehicle's. No reload follows, as the
        // classification is not among the fields described for this tab.
        TServico<TServicosVeiculoViagem>::Obter().Classificar(dsViagemVeiculo->FieldByName("Id").AsInteger());
    });
    // Ties to the vehicle service the three buttons whose handlers call it. Cancelar and Atualizar
    // work without that service and are left out of the list.
    for (QPushButton* b : {btnVeiculoNovo, btnVeiculoBaldeacao, btnVeiculoClassificacao})
        VincularServico<TServicosVeiculoViagem>(b);
    // Vehicles and conductors share CancelarComMotivo, and the enum value says which kind of row
    // is meant. Drivers have a method of their own, because their cancellation may start at a
    // chosen stop.
    btnVeiculoCancelar = BotaoEscala(p, bv, "btnVeiculoCancelar", "Cancelar",
                                     [this] { CancelarComMotivo(escala::TCancelavel::Veiculo); });
    btnVeiculoAtualizar =
        BotaoEscala(p, bv, "btnVeiculoAtualizar", "Atualizar", [this] { dsViagemVeiculo->RefreshAll(); });
    bv->addStretch(1);

    // This tab offers no Excluir and no Alterar: from here a driver's row can be added or
    // cancelled, and cancelled rows remain listed in grey.
    auto* bm = aba("tabMotorista", "Motoristas", dsViagemMotorista, dtsViagemMotorista, grdViagemMotorista,
                   "dsViagemMotorista", "grdViagemMotorista");
    btnMotoristaNovo = BotaoEscala(p, bm, "btnMotoristaNovo", "Novo", [this] { NovoMotorista(); });
    btnMotoristaCancelar = BotaoEscala(p, bm, "btnMotoristaCancelar", "Cancelar", [this] { CancelarMotorista(); });
    btnMotoristaAtualizar =
        BotaoEscala(p, bm, "btnMotoristaAtualizar", "Atualizar", [this] { dsViagemMotorista->RefreshAll(); });
    bm->addStretch(1);

    auto* bc = aba("tabCobrador", "Cobradores", dsViagemCobrador, dtsViagemCobrador, grdViagemCobrador,
                   "dsViagemCobrador", "grdViagemCobrador");
    btnCobradorNovo = BotaoEscala(p, bc, "btnCobradorNovo", "Novo", [this] { NovoCobrador(); });
    btnCobradorExcluir = BotaoEscala(p, bc, "btnCobradorExcluir", "Excluir", [this] {
        // A cancelled row must stay as a record, so deleting it is refused with an error. On a
        // closed or empty tab LinhaCancelada is false and the next test turns the click into a
        // no-op.
        if (LinhaCancelada(*dsViagemCobrador))
            RaiseError(QStringLiteral("Não é permitido excluir."));
        if (dsViagemCobrador->Active() && !dsViagemCobrador->IsEmpty())
            dsViagemCobrador->Delete();
    });
    btnCobradorAlterar = BotaoEscala(p, bc, "btnCobradorAlterar", "Alterar", [this] { AlterarCobrador(); });
    // Cancelling keeps the conductor's row and gives it a cancellation record, whereas Excluir
    // removes the row itself.
    btnCobradorCancelar = BotaoEscala(p, bc, "btnCobradorCancelar", "Cancelar",
                                      [this] { CancelarComMotivo(escala::TCancelavel::Cobrador); });
    btnCobradorAtualizar =
        BotaoEscala(p, bc, "btnCobradorAtualizar", "Atualizar", [this] { dsViagemCobrador->RefreshAll(); });
    bc->addStretch(1);

    // Stretch map numbers have no cancellation table, so this tab has no Cancelar button and
    // Excluir needs no test for a cancelled row.
    auto* bz =
        aba("tabVizo", "Vizo de viagem", dsViagemVizo, dtsViagemVizo, grdViagemVizo, "dsViagemVizo", "grdViagemVizo");
    btnVizoNovo = BotaoEscala(p, bz, "btnVizoNovo", "Novo", [this] { NovoVizo(); });
    btnVizoExcluir = BotaoEscala(p, bz, "btnVizoExcluir", "Excluir", [this] {
        // Guards Delete against a dataset that is closed or has no current row; the click then
        // does nothing.
        if (dsViagemVizo->Active() && !dsViagemVizo->IsEmpty())
            dsViagemVizo->Delete();
    });
    btnVizoAlterar = BotaoEscala(p, bz, "btnVizoAlterar", "Alterar", [this] { AlterarVizoTrecho(); });
    btnVizoAtualizar = BotaoEscala(p, bz, "btnVizoAtualizar", "Atualizar", [this] { dsViagemVizo->RefreshAll(); });
    bz->addStretch(1);

    auto* bs = aba("tabSmartphone", "Smartphone", dsViagemSmartphone, dtsViagemSmartphone, grdViagemSmartphone,
                   "dsViagemSmartphone", "grdViagemSmartphone");
    btnSmartphoneNovo = BotaoEscala(p, bs, "btnSmartphoneNovo", "Novo", [this] { NovoSmartphone(); });
    // As with the stretch map numbers, a row here has no cancelled state, so the only condition
    // for deleting is that there is a row.
    btnSmartphoneExcluir = BotaoEscala(p, bs, "btnSmartphoneExcluir", "Excluir", [this] {
        if (dsViagemSmartphone->Active() && !dsViagemSmartphone->IsEmpty())
            dsViagemSmartphone->Delete();
    });
    btnSmartphoneAlterar = BotaoEscala(p, bs, "btnSmartphoneAlterar", "Alterar", [this] { AlterarSmartphone(); });
    btnSmartphoneAtualizar =
        BotaoEscala(p, bs, "btnSmartphoneAtualizar", "Atualizar", [this] { dsViagemSmartphone->RefreshAll(); });
    bs->addStretch(1);

    // The first tab is selected before the signal is connected, so neither this call nor the
    // addTab calls above trigger a load while the page is still being built.
    pgcEscala->setCurrentIndex(0);
    // Changing tabs reloads the assignments, but only once the trip list is open; before that
    // there is no trip to load them for. The index is ignored because AtualizarEscala takes no
    // argument.
    KyConnect(pgcEscala, &QTabWidget::currentChanged, this, [this](int) {
        if (cdsViagem->Active())
            AtualizarEscala();
    });
}

// Turns a stop code typed by the user into three fields of the row: the id of the trip's stop, the
// code in its padded form and the name. The three are written or cleared together, so the stored
// id cannot drift away from the code and name on display.
void TFViagemEscala::SeccSetText(TKyZDataSet& DS, const char* CampoId, const char* CampoCodigo, const char* CampoNome,
                                 const QString& Texto)
{
    // Blank text clears the stop instead of raising an error. The id has to go to null along with
    // the code, or the row would still point to the former stop while showing none.
    if (Texto.trimmed().isEmpty()) {
        for (const char* c : {CampoId, CampoCodigo, CampoNome})
            DS.ForceValue(QLatin1String(c), Variant::null());
        return;
    }
    // Characters other than digits are dropped, so separators typed with the code do no harm.
    QString digitos;
    for (QChar c : Texto)
        if (c.isDigit())
            digitos += c;
    // Pads with zeros on the left up to four characters: "12" becomes "0012" and "A-7" becomes
    // "0007". A longer code such as "12345" is kept whole, as rightJustified does not truncate by
    // default. Text without any digit becomes "0000" and is looked up like the others.
    const QString codigo = digitos.rightJustified(4, QLatin1Char('0'));
    // The lookup takes the current trip as well as the code, because what the row stores is the id
    // of a ViagemItem, a stop within one trip, and not that of the Seccionamento.
    const escala::TParada p = escala::ParadaDaViagem(DM->Connection, ViagemAtual(), codigo);
    // The error comes before the first write, so a code that is not found leaves the row's
    // previous stop untouched. The message shows the padded code, which is the one that was
    // searched.
    if (p.Id == 0)
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {Variant(codigo)});
    DS.ForceValue(QLatin1String(CampoId), p.Id);
    DS.ForceValue(QLatin1String(CampoCodigo), codigo);
    DS.ForceValue(QLatin1String(CampoNome), p.Nome);
}

// Describes the fields, joins and order of the five tab datasets, attaches the handlers that
// resolve typed codes, and then sets what they have in common: key, trip parameter and rules. The
// datasets must already exist and should be described before they are first opened.
void TFViagemEscala::DescreverEscala()
{
    // Flags for the foreign keys: written on insert and update and kept in the history, yet hidden
    // and read-only for the user. Their values come from the handlers of the matching code fields.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory;
    // Makes the handler for a stop code field. The dataset is captured as a reference to the
    // form's member, so the pointer is read when the handler runs; the field names are string
    // literals and outlive the call.
    const auto secc = [this](TKyZDataSet*& ds, const char* id, const char* codigo, const char* nome) {
        return [this, &ds, id, codigo, nome](Field&, const QString& t) { SeccSetText(*ds, id, codigo, nome, t); };
    };
    // Makes the handler for an employee code. Field names are built from the prefix: "Motorista"
    // gives Motorista_Id, Motorista_Codigo, Motorista_NomeUsual and Motorista_CPF, so a dataset
    // using it must follow that naming. The filter is worked out when the text is entered, which
    // makes the driver one follow the trip selected at that moment; the conductor one takes no
    // trip.
    const auto funcionario = [this](TKyZDataSet*& ds, const char* prefixo, bool motorista) {
        return [this, &ds, prefixo, motorista](Field&, const QString& t) {
            const QString p = QString::fromLatin1(prefixo);
            GetEvento().FuncionarioSetText(*ds, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                           p + QStringLiteral("_NomeUsual"), p + QStringLiteral("_NomeUsual"),
                                           p + QStringLiteral("_CPF"), t,
                                           motorista ? FiltroMotorista() : escala::FiltroCobrador());
        };
    };
    // clang-format off
    dsViagemVeiculo->Metadata().Describe({.TableName = "ViagemVeiculo",
        .Joins = "JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id "
                 "JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id "
                 "LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa "
                 "LEFT JOIN ViagemVeiculoCancel ON ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id",
        .ConstFilter = "ViagemItem.Viagem_Id = :Viagem_Id", .Order = "ViagemItem.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemVeiculo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ViagemItem_Id", .Origin = "ViagemVeiculo.ViagemItem_Id", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemVeiculo, "ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome")},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do seccionamento", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Veiculo_Id", .Origin = "ViagemVeiculo.Veiculo_Id", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Veiculo_IDVIX", .Origin = "Veiculo.IDVIX", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Veiculo_Codigo", .Origin = "Veiculo.Codigo", .DataType = ftString, .DisplayLabel = "Veículo",
         .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed vehicle code also fills the key, plate, year, seat count and company. All
             // but the key are joined or computed columns, so without this a new row would show
             // them blank until it was read back.
             GetEvento().VeiculoSetTextOld(*dsViagemVeiculo, QStringLiteral("Veiculo_Id"), QStringLiteral("Veiculo_Codigo"),
                                           QStringLiteral("Veiculo_Placa"), QStringLiteral("Veiculo_AnoChassi"),
                                           QStringLiteral("Veiculo_QtdPoltrona"), QStringLiteral("Veiculo_Empresa"), t,
                                           QString());
         }},
        {.FieldName = "Veiculo_Placa", .Origin = "Veiculo.Placa", .DataType = ftString, .DisplayLabel = "Placa",
         .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Veiculo_AnoChassi", .Origin = "Veiculo.AnoChassi", .DataType = ftSmallint, .DisplayLabel = "Ano",
         .DisplayWidth = 5, .Flags = ffReadOnly},
        {.FieldName = "Veiculo_QtdPoltrona",
         .Origin = "(SELECT COUNT(*) FROM VizoPoltronaItem  WHERE VizoPoltrona_Id = Veiculo.VizoPoltrona_Id)",
         .DataType = ftInteger, .DisplayLabel = "Poltronas", .DisplayWidth = 2, .Flags = ffReadOnly},
        {.FieldName = "Veiculo_Empresa", .Origin = "Empresa.NomeUsual", .DataType = ftString, .DisplayLabel = "Empresa",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Veiculo_Terceirizado", .Origin = "Veiculo.Terceirizado", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataCancel", .Origin = "ViagemVeiculoCancel.DataCancel", .DataType = ftDateTime,
         .DisplayLabel = "Cancelado em", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "TrocaVeiculo", .Origin = "ViagemVeiculo.TrocaVeiculo", .DataType = ftInteger,
         .DisplayLabel = "Troca de veículo", .DefaultValue = 0, .Flags = ffInsert | ffModify | ffHide | ffRequired | ffHistory},
    });
    // A driver covers a stretch, hence two sets of stop joins, one per end. The third set, for the
    // stop where a cancellation begins, uses LEFT JOIN throughout, since an inner join at any step
    // would drop drivers without such a stop. Tipo, Situacao and Alternancia are stored but
    // read-only, so code and not the user has to set them before the post.
    dsViagemMotorista->Metadata().Describe({.TableName = "ViagemMotorista",
        .Joins = "JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemMotorista.ViagemItem_Id_Origem "
                 "JOIN ComplementoRota AS CompRotaOrigem ON CompRotaOrigem.Id = ItemOrigem.ComplementoRota_Id "
                 "JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = CompRotaOrigem.Seccionamento_Id "
                 "JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino "
                 "JOIN ComplementoRota AS CompRotaDestino ON CompRotaDestino.Id = ItemDestino.ComplementoRota_Id "
                 "JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = CompRotaDestino.Seccionamento_Id "
                 "LEFT JOIN ViagemItem AS ItemDestinoCancel ON ItemDestinoCancel.Id = ViagemMotorista.ViagemItem_Id_DestinoCancel "
                 "LEFT JOIN ComplementoRota AS CompRotaDestinoCancel ON CompRotaDestinoCancel.Id = ItemDestinoCancel.ComplementoRota_Id "
                 "LEFT JOIN Seccionamento AS SeccDestinoCancel ON SeccDestinoCancel.Id = CompRotaDestinoCancel.Seccionamento_Id "
                 "JOIN " KY_SQL_FUNCIONARIO " AS Motorista ON Motorista.Id = ViagemMotorista.Pessoa_Id_Motorista "
                 "LEFT JOIN ViagemMotoristaCancel ON ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id",
        .ConstFilter = "ItemOrigem.Viagem_Id = :Viagem_Id", .Order = "ItemOrigem.TempoTotal, ItemDestino.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemMotorista.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ItemOrigem_Id", .Origin = "ViagemMotorista.ViagemItem_Id_Origem", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "SeccOrigem_Codigo", .Origin = "SeccOrigem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemMotorista, "ItemOrigem_Id", "SeccOrigem_Codigo", "SeccOrigem_Nome")},
        {.FieldName = "SeccOrigem_Nome", .Origin = "SeccOrigem.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da origem", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "ItemDestino_Id", .Origin = "ViagemMotorista.ViagemItem_Id_Destino", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "SeccDestino_Codigo", .Origin = "SeccDestino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemMotorista, "ItemDestino_Id", "SeccDestino_Codigo", "SeccDestino_Nome")},
        {.FieldName = "SeccDestino_Nome", .Origin = "SeccDestino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Motorista_Id", .Origin = "ViagemMotorista.Pessoa_Id_Motorista", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Motorista_Codigo", .Origin = "Motorista.Codigo", .DataType = ftString, .DisplayLabel = "Motorista",
         .DisplayWidth = 10, .Flags = ffRequired, .OnSetText = funcionario(dsViagemMotorista, "Motorista", true)},
        {.FieldName = "Motorista_NomeUsual", .Origin = "Motorista.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do motorista", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Motorista_CPF", .Origin = "Motorista.CPF", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "ViagemMotorista_Tipo", .Origin = "ViagemMotorista.Tipo", .DataType = ftString,
         .DisplayLabel = "Tipo", .DisplayWidth = 12, .Flags = ffInsert | ffModify | ffReadOnly | ffHistory},
        {.FieldName = "ViagemMotorista_Situacao", .Origin = "ViagemMotorista.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffReadOnly | ffHistory},
        {.FieldName = "ViagemMotorista_Alternancia", .Origin = "ViagemMotorista.Alternancia", .DataType = ftString,
         .DisplayLabel = "Alternância", .DisplayWidth = 12, .Flags = ffInsert | ffModify | ffReadOnly | ffHistory},
        {.FieldName = "DataCancel", .Origin = "ViagemMotoristaCancel.DataCancel", .DataType = ftDateTime,
         .DisplayLabel = "Cancelado em", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "ItemDestinoCancel_Id", .Origin = "ViagemMotorista.ViagemItem_Id_DestinoCancel",
         .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "SeccDestinoCancel_CodigoNome",
         .Origin = "CONCAT(SeccDestinoCancel.Codigo, ' - ', SeccDestinoCancel.Nome)", .DataType = ftString,
         .DisplayLabel = " ", .DisplayWidth = 20, .Flags = ffReadOnly},
    });
    // A conductor is tied to a single stop, not to a stretch. The person comes through the same
    // employee subquery as the driver, which requires both an employee and an individual record;
    // the LEFT JOIN on the cancellation keeps active conductors in the list.
    dsViagemCobrador->Metadata().Describe({.TableName = "ViagemCobrador",
        .Joins = "JOIN ViagemItem ON ViagemItem.Id = ViagemCobrador.ViagemItem_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id "
                 "JOIN " KY_SQL_FUNCIONARIO " AS Cobrador ON Cobrador.Id = ViagemCobrador.Pessoa_Id_Cobrador "
                 "LEFT JOIN ViagemCobradorCancel ON ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id",
        .ConstFilter = "ViagemItem.Viagem_Id = :Viagem_Id", .Order = "ViagemItem.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemCobrador.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ViagemItem_Id", .Origin = "ViagemCobrador.ViagemItem_Id", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemCobrador, "ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome")},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do seccionamento", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Cobrador_Id", .Origin = "ViagemCobrador.Pessoa_Id_Cobrador", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Cobrador_Codigo", .Origin = "Cobrador.Codigo", .DataType = ftString, .DisplayLabel = "Cobrador",
         .DisplayWidth = 10, .Flags = ffRequired, .OnSetText = funcionario(dsViagemCobrador, "Cobrador", false)},
        {.FieldName = "Cobrador_NomeUsual", .Origin = "Cobrador.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome do cobrador", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Cobrador_CPF", .Origin = "Cobrador.CPF", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataCancel", .Origin = "ViagemCobradorCancel.DataCancel", .DataType = ftDateTime,
         .DisplayLabel = "Cancelado em", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // Has two ends like the driver's dataset, but no cancellation join and so no DataCancel field.
    // The trip is filtered through the origin stop alone; that the destination belongs to the same
    // trip depends on SeccSetText, which looks up both codes in the current trip.
    dsViagemVizo->Metadata().Describe({.TableName = "ViagemVizo",
        .Joins = "JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemVizo.ViagemItem_Id_Origem "
                 "JOIN ComplementoRota AS CompRotaOrigem ON CompRotaOrigem.Id = ItemOrigem.ComplementoRota_Id "
                 "JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = CompRotaOrigem.Seccionamento_Id "
                 "JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemVizo.ViagemItem_Id_Destino "
                 "JOIN ComplementoRota AS CompRotaDestino ON CompRotaDestino.Id = ItemDestino.ComplementoRota_Id "
                 "JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = CompRotaDestino.Seccionamento_Id",
        .ConstFilter = "ItemOrigem.Viagem_Id = :Viagem_Id", .Order = "ItemOrigem.TempoTotal, ItemDestino.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemVizo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ItemOrigem_Id", .Origin = "ViagemVizo.ViagemItem_Id_Origem", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "SeccOrigem_Codigo", .Origin = "SeccOrigem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemVizo, "ItemOrigem_Id", "SeccOrigem_Codigo", "SeccOrigem_Nome")},
        {.FieldName = "SeccOrigem_Nome", .Origin = "SeccOrigem.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da origem", .DisplayWidth = 34, .Flags = ffReadOnly},
        {.FieldName = "ItemDestino_Id", .Origin = "ViagemVizo.ViagemItem_Id_Destino", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "SeccDestino_Codigo", .Origin = "SeccDestino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemVizo, "ItemDestino_Id", "SeccDestino_Codigo", "SeccDestino_Nome")},
        {.FieldName = "SeccDestino_Nome", .Origin = "SeccDestino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .DisplayWidth = 34, .Flags = ffReadOnly},
        {.FieldName = "VizoViagem", .Origin = "ViagemVizo.VizoViagem", .DataType = ftInteger,
         .DisplayLabel = "Vizo de viagem", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffRequired | ffHistory},
    });
    // The asset number is held in the row itself, without a join to describe the device.
    // Observacao is not marked as required here, because the demand for a note varies by case and
    // reaches the dialog through its RequerirObs argument.
    dsViagemSmartphone->Metadata().Describe({.TableName = "ViagemSmartphone",
        .Joins = "JOIN ViagemItem ON ViagemItem.Id = ViagemSmartphone.ViagemItem_Id "
                 "JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id "
                 "JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id",
        .ConstFilter = "ViagemItem.Viagem_Id = :Viagem_Id", .Order = "ViagemItem.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemSmartphone.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ViagemItem_Id", .Origin = "ViagemSmartphone.ViagemItem_Id", .DataType = ftInteger, .Flags = gravado},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 6, .Flags = ffRequired,
         .OnSetText = secc(dsViagemSmartphone, "ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome")},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do seccionamento", .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Patrimonio_Codigo", .Origin = "ViagemSmartphone.Patrimonio_Codigo", .DataType = ftInteger,
         .DisplayLabel = "Patrimônio", .Flags = ffInsert | ffModify | ffRequired | ffHistory},
        {.FieldName = "Observacao", .Origin = "ViagemSmartphone.Observacao", .DataType = ftString,
         .DisplayLabel = "Observação", .Flags = ffInsert | ffModify | ffHistory},
    });
    // clang-format on
    for (TKyZDataSet* ds : {dsViagemVeiculo, dsViagemMotorista, dsViagemCobrador, dsViagemVizo, dsViagemSmartphone}) {
        // The steps shared by the five datasets. The parameter is added by hand and must exist
        // before the first opening, as BeforeOpen looks it up by name.
        ds->setIdField(QStringLiteral("Id"));
        ds->Params().Add(QStringLiteral("Viagem_Id"));
        // The trip is bound at the moment of opening, so a dataset left open keeps the rows of the
        // former trip until it is opened again. With no current trip the parameter is 0.
        ds->BeforeOpen = [this, ds](DataSet&) { ds->ParamByName("Viagem_Id").setAsInteger(ViagemAtual()); };
    }
    // Comes last, when the five datasets already have their fields and parameters for the rules to
    // build on.
    RegrasEscala();
}
