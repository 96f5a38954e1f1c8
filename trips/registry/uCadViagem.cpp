/*
 * Lets the user register, change, confirm and delete a trip through a master dataset and its
 * dependent pages. The constructor builds the controls and menus, FormCreate links pages to
 * datasets, and Preparar describes the fields, hooks the events and opens the master. Line, time
 * and direction lead through DerivarHorario to a schedule whose values are copied into the trip. A
 * post passes VerificarSalvarMestre and then VerificarDuplicidade; an insert goes on to create the
 * dependent rows, and a delete removes them first. AtualizarEdicao recomputes from the current
 * record which controls may be edited.
 */
#include "uCadViagem.h"

#include "CamposHorario.h"
#include "CarroTransito.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "Horarios.h"
#include "KyAuditoriaLote.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsViagemDlg.h"
#include "uEvento.h"
#include "uGerarViagemDlg.h"
#include "uLayoutPagina.h"
#include "uLocalizarViagemDlg.h"
#include "uServicosViagem.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>

#include <deque>
#include <utility>

namespace cadViagem {

// Line types, compared exactly with what LinhaTipo returns, unlike the trip types, which go
// through TipoIgual.
const QString SEncomenda = QStringLiteral("Encomenda");
const QString SFretamento = QStringLiteral("Fretamento");
const QString SRodoviario = QStringLiteral("Rodoviário");

// Case and outer spaces are ignored because the combo offers the trip types in upper case while
// the field's default is "Normal": both spellings must count as the same type.
bool TipoIgual(const QString& Tipo, const char* Nome)
{
    return Tipo.trimmed().compare(QLatin1String(Nome), Qt::CaseInsensitive) == 0;
}

// The two types share their rules in VerificarSalvarMestre: an observation is required, and the
// departure time must differ from the schedule's.
bool Extra(const QString& Tipo)
{
    return TipoIgual(Tipo, "Extra") || TipoIgual(Tipo, "Deslocamento");
}

} // namespace cadViagem

// The controls name their columns by text, so Preparar has to describe fields under exactly these
// names. Into stores the created control in the member, which is why the members can be used as
// soon as MontarPagina returns. A new control that AtualizarEdicao must lock needs its own Into.
TFCadViagem::TFCadViagem(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadViagem"));
    setWindowTitle(QStringLiteral("Viagens"));
    // Handed to AbasReferencia and kept until MontarPagina has returned. A deque leaves its
    // elements in place when it grows at the end, so pointers to texts already in it stay valid,
    // which a vector would not promise.
    std::deque<QByteArray> nomes;
    const std::vector<const char*> simNao = {"SIM", "NÃO"};
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da viagem.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Field = "Linha_Codigo", .Caption = "Código da linha",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .Beside = true,
             .StrZero = 5, .Into = &edtLinha_Codigo},
            {.Kind = ckEdit, .Name = "edtLinha_Descricao", .Field = "Linha_Descricao", .Caption = "Descrição da linha",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtLinha_Tipo", .Field = "Linha_Tipo", .Caption = "Tipo da linha", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtHorario_HoraSaida", .Field = "Horario_HoraSaida", .Caption = "Horário",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtHorario_HoraSaidaButtonClick(); },
             .Into = &edtHorario_HoraSaida},
            {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Field = "Horario_Sentido", .Caption = "Sentido",
             .Width = 10, .Beside = true, .Items = {"IDA", "VOLTA"}, .Style = csDropDownList,
             .Into = &cbxHorario_Sentido},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo da viagem", .Width = 14,
             .Beside = true, .Items = {"NORMAL", "EXTRA", "DESLOCAMENTO"}, .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtDataSaida", .Field = "DataSaida", .Caption = "Data da saída", .Width = 10,
             .Beside = true, .Into = &edtDataSaida},
            {.Kind = ckEdit, .Name = "edtHoraSaida", .Field = "HoraSaida", .Caption = "Hora da saída", .Width = 8,
             .Beside = true, .Into = &edtHoraSaida},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmada?", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtTipoVeiculo_Id", .Field = "TipoVeiculo_Id", .Caption = "Tipo veículo",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); },
             .Into = &edtTipoVeiculo_Id},
            {.Kind = ckEdit, .Name = "edtTipoVeiculo_Descricao", .Field = "TipoVeiculo_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtObs", .Field = "Obs", .Caption = "Observação"},
            {.Kind = ckEdit, .Name = "edtVizoViagem", .Field = "VizoViagem", .Caption = "Vizo impresso", .Width = 10,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtVizoEletronico", .Field = "VizoEletronico", .Caption = "Vizo eletrônico",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpSeccRef", .Caption = "  Seccionamento de referência para o horário inicial  ",
             .Rows = {
                 {.Kind = ckEdit, .Name = "edtSeccRef_Codigo", .Field = "SeccRef_Codigo", .Caption = "Secc. ref.",
                  .Width = 8, .ReadOnly = true, .TabStop = false},
                 {.Kind = ckEdit, .Name = "edtSeccRef_Nome", .Field = "SeccRef_Nome", .Beside = true, .ReadOnly = true,
                  .TabStop = false}}},
            AbasReferencia(nomes, dsMestre, "  ", {
                {.Kind = ckComboEdit, .Name = "edtVizoPoltrona_Id", .Field = "VizoPoltrona_Id",
                 .Caption = "Vizo de poltronas", .Width = 8,
                 .OnButtonClick = [this](QObject*) { edtVizoPoltrona_IdButtonClick(); }, .Into = &edtVizoPoltrona_Id},
                {.Kind = ckEdit, .Name = "edtVizoPoltrona_Descricao", .Field = "VizoPoltrona_Descricao",
                 .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtVizoPoltrona_Descricao},
                {.Kind = ckEdit, .Name = "edtVizoPoltrona_Poltronas", .Field = "VizoPoltrona_Poltronas",
                 .Caption = "Poltronas", .Width = 6, .Beside = true, .ReadOnly = true, .TabStop = false,
                 .Into = &edtVizoPoltrona_Poltronas},
                {.Kind = ckComboBox, .Name = "cbxVendaPassagem", .Field = "VendaPassagem", .Caption = "Venda?",
                 .Width = 8, .Items = simNao, .Style = csDropDownList, .Into = &cbxVendaPassagem},
                {.Kind = ckComboBox, .Name = "cbxIntermediaria", .Field = "Intermediaria",
                 .Caption = "Intermediária?", .Width = 8, .Beside = true, .Items = simNao, .Style = csDropDownList,
                 .Into = &cbxIntermediaria},
            }),
        }});
    // clang-format on
    edtVizoPoltrona_Poltronas->setToolTip(QStringLiteral("Quantidade de poltronas"));

    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniGerarViagens = AdicionarComandoMenu(
        "mniGerarViagens", "Gerar viagens...", [this] { mniGerarViagensClick(); }, QKeySequence(Qt::CTRL | Qt::Key_F9));
    // The submenu and the separator added further down both go in before mniSepAjuda, so they end
    // up above the help entries, with the submenu first.
    mniConsultas = new QMenu(QStringLiteral("Consultas"), popMestre);
    mniConsultas->setObjectName(QStringLiteral("mniConsultas"));
    popMestre->insertMenu(mniSepAjuda, mniConsultas);
    mniPassagens = mniConsultas->addAction(QStringLiteral("Passagens"));
    mniPassagens->setObjectName(QStringLiteral("mniPassagens"));
    KyConnect(mniPassagens, &QAction::triggered, this, [this] { mniPassagensClick(); });
    mniConsViagens = mniConsultas->addAction(QStringLiteral("Viagens"));
    mniConsViagens->setObjectName(QStringLiteral("mniConsViagens"));
    mniConsViagens->setShortcut(QKeySequence(Qt::Key_F5));
    KyConnect(mniConsViagens, &QAction::triggered, this, [] { ExibirConsViagem(); });
    popMestre->insertSeparator(mniSepAjuda);
    // Whether the passages entry can be used depends on a service being registered, which may
    // change after the form is built, so it is worked out again each time the menu opens. The
    // direct call below sets the first state.
    connect(popMestre, &QMenu::aboutToShow, this, [this] { AjustarPassagens(); });
    AjustarPassagens();

    // The pages must exist before FormCreate, which hands their pointers to FPageLinks.
    CriarPaginaItem();
    CriarPaginaRestricao();
    CriarPaginaCama();
    CriarPaginaSituacao();
}

// Links the pages to their datasets before Preparar, because Preparar opens the master and its
// events then start to enable pages and controls.
void TFCadViagem::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master has neither paOpen nor paClose here because Preparar opens it itself and the
    // other pages depend on its current record.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagRestricao, {dsRestricao}, {paOpen, paClose, paPost});
    // This page and the next carry two datasets, the parent rows first and then their detail rows,
    // so that both follow the page together.
    FPageLinks->Add(pagCamaMotorista, {dsCamaMotorista, dsCamaMotoristaTrecho}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagPoltronaEspecial, {dsPoltronaEspecial, dsPoltronaEspecialNumero}, {paOpen, paClose, paPost});
    // Without paPost, unlike the other detail pages: leaving this page posts nothing for
    // dsSituacao.
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Returns 0 when there is no stored trip to work on: the dataset is closed, empty or in the middle
// of an insert, whose Id does not exist yet. Callers test for 0 before they use the id.
int TFCadViagem::ViagemAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

bool TFCadViagem::Confirmado() const
{
    return RegistroConfirmado(*dsMestre);
}

QString TFCadViagem::LinhaTipo() const
{
    return LinhaTipoRegistro(*dsMestre);
}

// Uses none of the form's datasets: the check runs on the trip with this id over the shared
// connection, so edits still pending on the form do not count.
void TFCadViagem::ClassVerificarTempo(int Viagem_Id)
{
    VerificarTempoViagem(DM->Connection, Viagem_Id);
}

// Describes the master's columns, hooks the rules to its events, prepares the detail pages and
// opens the master last. Handlers run as soon as it opens, so anything they touch has to be ready
// by then.
void TFCadViagem::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // For columns that belong to Viagem itself: written on insert and update and kept in the
    // history. Fields that come from joined tables go without it, since they are shown but not
    // stored with the trip.
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    // Several field handlers below keep a reference or pointer to this object, so it has to live
    // at least as long as the form's dataset.
    TEvento& evento = GetEvento();
    // The prefix is the common stem of a group of fields: SeccRefInicial stands for
    // SeccRefInicial_Id, _Codigo and _Nome, so the three names must keep it. Viagem stores the
    // _Id; the code the user types has no write flags of its own.
    const auto secc = [this](TKyMetaFieldDef d, const char* prefixo) {
        return SeccionamentoDaLinha(std::move(d), dsMestre, prefixo);
    };

    // Static, so that the pointer given to Describe as Joins stays valid after this method
    // returns. The line and its end stops are left joins, so a trip is still shown when they
    // cannot be found. The field origins also use TipoVeiculo, VizoPoltrona, SeccRef and the
    // trip's own reference stops, so JuncoesReferencia has to supply those aliases.
    static const QByteArray juncoes =
        "JOIN Horario ON Horario.Id = Viagem.Horario_Id "
        "LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id "
        "LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id "
        "LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id "
        + JuncoesReferencia("Viagem");
    // The filter in this description asks for a null key, which no stored trip has, so the form
    // opens without a record. navMestreLocalizarClick later replaces the filter with the id of the
    // chosen trip.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Viagem",
         .Joins = juncoes.constData(),
         .Filter = "Viagem.Id IS NULL", .Order = "Viagem.DataSaida, Viagem.HoraSaida"},
        {
            {.FieldName = "Id", .Origin = "Viagem.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Linha_Id", .Origin = "Linha.Id", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString,
             .DisplayLabel = "Código da linha", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& t) { Linha_CodigoSetText(t); }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)",
             .DataType = ftString, .DisplayLabel = "Descrição da linha", .Flags = ffReadOnly},
            {.FieldName = "Linha_Tipo", .Origin = "Linha.Tipo", .DataType = ftString, .DisplayLabel = "Tipo da linha",
             .Flags = ffReadOnly},
            {.FieldName = "Horario_Id", .Origin = "Viagem.Horario_Id", .DataType = ftInteger,
             .Flags = escrito | ffHide | ffReadOnly},
            CampoHora({.FieldName = "Horario_HoraSaida", .Origin = "Horario.HoraSaida", .DataType = ftTime,
                  .DisplayLabel = "Horário", .Flags = ffRequired,
                  .OnSetText = [this, &evento](Field& f, const QString& t) {
                      // The time has to be stored first, because DerivarHorario reads it back from
                      // the field to look for the schedule.
                      evento.HoraSetText(f, t);
                      DerivarHorario();
                  }}),
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString,
             .DisplayLabel = "Sentido", .Flags = ffRequired,
             .OnSetText = [this](Field& f, const QString& t) {
                 // The combo offers IDA and VOLTA, but the field holds "Ida" and "Volta", the
                 // spelling the listing's SQL also compares with, so "VOLTA" is stored as "Volta".
                 // A text that matches neither leaves the former direction in place. The schedule
                 // is looked up again in any case.
                 const QString texto = t.trimmed();
                 if (texto.isEmpty())
                     f.Clear();
                 else
                     for (const char* s : {"Ida", "Volta"})
                         if (texto.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
                             f.setAsString(QLatin1String(s));
                 DerivarHorario();
             }},
            {.FieldName = "Tipo", .Origin = "Viagem.Tipo", .DataType = ftString, .DisplayLabel = "Tipo da viagem",
             .DefaultValue = "Normal", .Flags = escrito | ffRequired,
             .OnSetText = [this](Field& f, const QString& t) {
                 // A Normal trip leaves at its schedule's time: switching an Extra trip set for
                 // 08:15 back to Normal on an 08:00 schedule returns the departure to 08:00. The
                 // other types keep the time they have, and AtualizarEdicao then unlocks or locks
                 // the field.
                 f.setAsString(t.trimmed());
                 if (cadViagem::TipoIgual(t, "Normal"))
                     dsMestre->FieldByName(QStringLiteral("HoraSaida"))
                         .setValue(dsMestre->FieldByName(QStringLiteral("Horario_HoraSaida")).Value());
                 AtualizarEdicao();
             }},
            {.FieldName = "DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate, .DisplayLabel = "Data da saída",
             .DefaultValue = "{Date}", .Flags = escrito | ffRequired,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            CampoHora({.FieldName = "HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime,
                  .DisplayLabel = "Hora da saída", .Flags = escrito}),
            {.FieldName = "VizoViagem", .Origin = "Viagem.VizoViagem", .DataType = ftInteger,
             .DisplayLabel = "Vizo manual", .Flags = escrito},
            {.FieldName = "VizoEletronico", .Origin = "Viagem.VizoEletronico", .DataType = ftString,
             .DisplayLabel = "Vizo eletrônico", .Flags = escrito},
            CampoSimNao({.FieldName = "Intermediaria", .Origin = "Viagem.Intermediaria", .DataType = ftInteger,
                    .DisplayLabel = "Intermediária?", .DefaultValue = 0, .Flags = escrito | ffRequired}),
            CampoSimNao({.FieldName = "VendaPassagem", .Origin = "Viagem.VendaPassagem", .DataType = ftInteger,
                    .DisplayLabel = "Venda?", .DefaultValue = 1, .Flags = escrito | ffRequired}),
            {.FieldName = "TipoVeiculo_Id", .Origin = "Viagem.TipoVeiculo_Id", .DataType = ftInteger,
             .DisplayLabel = "Tipo veículo", .Flags = escrito | ffRequired,
             .OnSetText = [this](Field&, const QString& t) { TipoVeiculo_IdSetText(t); }},
            {.FieldName = "TipoVeiculo_CodigoZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
             .DisplayLabel = "Código tipo veículo", .Flags = ffReadOnly | ffHide},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .DisplayLabel = "Descrição tipo veículo", .Flags = ffReadOnly},
            {.FieldName = "VizoPoltrona_Id", .Origin = "Viagem.VizoPoltrona_Id", .DataType = ftInteger,
             .DisplayLabel = "Vizo de poltronas", .Flags = escrito,
             .OnSetText = [this](Field&, const QString& t) {
                 // Emptying the id must also empty the description and the seat count, or they
                 // would go on describing the former choice. A filled text is left to
                 // VizoPoltronaSetText, which gets the three field names. AtualizarEdicao then
                 // brings the colours of the three controls into line.
                 if (t.trimmed().isEmpty()) {
                     for (const char* campo : {"VizoPoltrona_Id", "VizoPoltrona_Descricao", "VizoPoltrona_Poltronas"})
                         dsMestre->ForceValue(QLatin1String(campo), Variant::null());
                 } else {
                     GetEvento().VizoPoltronaSetText(*dsMestre, QStringLiteral("VizoPoltrona_Id"),
                                                     QStringLiteral("VizoPoltrona_Descricao"),
                                                     QStringLiteral("VizoPoltrona_Poltronas"), t);
                 }
                 AtualizarEdicao();
             }},
            {.FieldName = "VizoPoltrona_Descricao", .Origin = "VizoPoltrona.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição vizo poltronas", .Flags = ffReadOnly},
            {.FieldName = "VizoPoltrona_Poltronas",
             .Origin = "(SELECT COUNT(*) FROM VizoPoltronaItem WHERE VizoPoltronaItem.VizoPoltrona_Id = Viagem.VizoPoltrona_Id)",
             .DataType = ftInteger, .DisplayLabel = "Poltronas", .Flags = ffReadOnly},
            {.FieldName = "Obs", .Origin = "Viagem.Obs", .DataType = ftString, .DisplayLabel = "Observação",
             .Flags = escrito},
            {.FieldName = "SeccRef_Id", .Origin = "Horario.Seccionamento_Id_Referencia", .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "SeccRef_Codigo", .Origin = "SeccRef.Codigo", .DataType = ftString,
             .DisplayLabel = "Secc. ref.", .Flags = ffReadOnly},
            {.FieldName = "SeccRef_Nome", .Origin = "SeccRef.Nome", .DataType = ftString,
             .DisplayLabel = "Nome secc. ref.", .Flags = ffReadOnly},
            {.FieldName = "SeccRefInicial_Id", .Origin = "Viagem.Seccionamento_Id_ReferenciaInicial",
             .DataType = ftInteger, .Flags = escrito | ffHide},
            secc({.FieldName = "SeccRefInicial_Codigo", .Origin = "SeccRefInicial.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. referência inicial", .Flags = 0}, "SeccRefInicial"),
            {.FieldName = "SeccRefInicial_Nome", .Origin = "SeccRefInicial.Nome", .DataType = ftString,
             .DisplayLabel = "Nome secc. referência inicial", .Flags = ffReadOnly},
            {.FieldName = "SeccRefFinal_Id", .Origin = "Viagem.Seccionamento_Id_ReferenciaFinal", .DataType = ftInteger,
             .Flags = escrito | ffHide},
            secc({.FieldName = "SeccRefFinal_Codigo", .Origin = "SeccRefFinal.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. referência final", .Flags = 0}, "SeccRefFinal"),
            {.FieldName = "SeccRefFinal_Nome", .Origin = "SeccRefFinal.Nome", .DataType = ftString,
             .DisplayLabel = "Nome secc. referência final", .Flags = ffReadOnly},
            {.FieldName = "SeccKmOpInicial_Id", .Origin = "Viagem.Seccionamento_Id_KmOpInicial", .DataType = ftInteger,
             .Flags = escrito | ffHide},
            secc({.FieldName = "SeccKmOpInicial_Codigo", .Origin = "SeccKmOpInicial.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. referência inicial", .Flags = 0}, "SeccKmOpInicial"),
            {.FieldName = "SeccKmOpInicial_Nome", .Origin = "SeccKmOpInicial.Nome", .DataType = ftString,
             .DisplayLabel = "Nome secc. referência inicial", .Flags = ffReadOnly},
            {.FieldName = "SeccKmOpFinal_Id", .Origin = "Viagem.Seccionamento_Id_KmOpFinal", .DataType = ftInteger,
             .Flags = escrito | ffHide},
            secc({.FieldName = "SeccKmOpFinal_Codigo", .Origin = "SeccKmOpFinal.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. referência final", .Flags = 0}, "SeccKmOpFinal"),
            {.FieldName = "SeccKmOpFinal_Nome", .Origin = "SeccKmOpFinal.Nome", .DataType = ftString,
             .DisplayLabel = "Nome secc. referência final", .Flags = ffReadOnly},
            CampoSimNao({.FieldName = "Confirmado", .Origin = "Viagem.Confirmado", .DataType = ftInteger,
                    .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = escrito | ffRequired | ffReadOnly}),
            {.FieldName = "Situacao",
             .Origin = "(SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id"
                       " ORDER BY ViagemSituacao.Id DESC LIMIT 1)",
             .DataType = ftString, .DisplayLabel = "Situação", .DefaultValue = "Normal", .Flags = ffReadOnly},
        });
    // clang-format on
    // The schedule check speaks before the required fields it would leave empty.
    FEventos.Ligar(dsMestre->BeforeRequired, [this](DataSet&) { VerificarSalvarMestre(); });
    // The record is read again first, because another workstation may have confirmed the trip
    // since it was loaded; a confirmed trip must not be deleted on the strength of an old copy.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        dsMestre->RefreshRecord();
        if (Confirmado())
            RaiseError(QStringLiteral("Este registro já foi confirmado."));
    });
    // A delete first removes the rows that depend on the trip, while the trip itself still exists.
    // Inserts and updates go through the duplicate tests instead, and an exception from either
    // stops the write.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirDadosViagem(dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
        else
            VerificarDuplicidade();
    });
    // The dependent rows need the new trip's Id, so they can be created just after the INSERT. A
    // change to a confirmed trip makes the cached schedules out of date; a new trip starts
    // unconfirmed and does not touch them.
    FEventos.Ligar(dsMestre->AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukInsert)
            GerarDadosViagem(dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
        else if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1)
            DM->InvalidarHorarioCache();
    });
    // Reads the stored row back, so that joined and computed columns, such as the newest situation
    // just added by GerarDadosViagem, show what the database now holds. Pages and controls are
    // then worked out from that row.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        dsMestre->RefreshRecord();
        HabilitarPaginas();
        AtualizarEdicao();
    });
    // Another record may have a different line type and confirmation, which decide both the
    // available pages and the editable controls.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) {
        HabilitarPaginas();
        AtualizarEdicao();
    });
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { AtualizarEdicao(); });
    // The detail datasets are described before the master opens, since its events already look at
    // them: AtualizarEdicao, for one, reads dsItem.
    PrepararItem();
    PrepararRestricao();
    PrepararCama();
    PrepararSituacao();
    dsMestre->Open();
}

// The base class decides first, and this method then narrows the result by line type and
// permission, so the base call has to stay at the top. It runs after a scroll, a post and a change
// of line.
void TFCadViagem::HabilitarPaginas()
{
    using namespace cadViagem;
    TFBaseAssDBMap::HabilitarPaginas();
    // The restrictions page is just switched off here; switching it back on for other line types
    // is left to the base call above.
    if (pagRestricao && LinhaTipo() == SEncomenda)
        pagRestricao->setPageEnabled(false);
    // With no current record there is no line type to judge by, so the pages keep what the base
    // class set. An insert counts as a record even while the dataset is still empty.
    if (!pagCamaMotorista || !dsMestre->Active()
        || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    const QString tipo = LinhaTipo();
    // Seat pages make sense for lines that are neither Encomenda nor Fretamento. A line type still
    // empty, as in a new trip, also counts as one with seats, so the user's permission alone
    // decides until a line is chosen.
    const bool poltronas = tipo != SEncomenda && tipo != SFretamento;
    pagCamaMotorista->setPageEnabled(poltronas && DM->ActionList.Permitido("actPermitirBloquearPoltronaCamaMotorista"));
    pagPoltronaEspecial->setPageEnabled(poltronas
                                        && DM->ActionList.Permitido("actPermitirAdicionarPoltronasEspeciais"));
}

// Starting or cancelling an insert changes whether there is a current record, so the locks are
// worked out again on a change of state too.
void TFCadViagem::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    AtualizarEdicao();
}

void TFCadViagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    // Work on the other pages may have changed what the main page shows, such as the newest
    // situation, so the row is read again on the way back. A record being edited is left alone,
    // because reading it again would put the user's unsaved values at risk.
    if (ToPage == pagMestre && dsMestre->Active() && !dsMestre->IsEmpty() && !dsMestre->IsEditing())
        dsMestre->RefreshRecord();
}

// Sets locks and colours from the record alone and changes no field, so it can be called as often
// as needed. Any code that changes the type, the line, the seat layout or the confirmation has to
// end with a call to it.
void TFCadViagem::AtualizarEdicao()
{
    using namespace cadViagem;
    if (!edtLinha_Codigo || !dsMestre->Active())
        return;
    // During an insert the dataset can still count as empty although there is a record to edit,
    // hence the second test.
    const bool atual = !dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert;
    const bool confirmado = atual && dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1;
    const bool normal = atual && TipoIgual(dsMestre->FieldByName(QStringLiteral("Tipo")).AsString(), "Normal");
    ControleEditavel(edtLinha_Codigo, !confirmado);
    edtLinha_Codigo->Button()->setVisible(!confirmado);
    ControleEditavel(edtHorario_HoraSaida, !confirmado);
    edtHorario_HoraSaida->Button()->setVisible(!confirmado);
    ControleEditavel(cbxHorario_Sentido, !confirmado);
    ControleEditavel(cbxTipo, !confirmado);
    ControleEditavel(edtDataSaida, !confirmado);
    // A Normal trip takes its departure time from the schedule, so the user may set it just for
    // the other types. Confirmation locks it in either case.
    ControleEditavel(edtHoraSaida, !confirmado && !normal);
    // Grey text marks a trip without a seat layout. The colour is set both ways, since the same
    // controls go on to show the next record, and the normal colour comes from the application's
    // palette.
    const bool semVizo = !atual || dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).IsNull();
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtVizoPoltrona_Id, edtVizoPoltrona_Descricao, edtVizoPoltrona_Poltronas}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, semVizo ? QColor(Qt::gray) : QApplication::palette().color(QPalette::Text));
        w->setPalette(p);
    }
    if (navItemExcluir)
        navItemExcluir->setEnabled(dsItem->Active() && !dsItem->IsEmpty());
    const QString tipo = LinhaTipo();
    // Without a known line type these controls keep their last state. For an Encomenda line the
    // seat layout, sale and intermediary fields are locked; any other type opens them again,
    // confirmed or not.
    if (atual && !tipo.isEmpty()) {
        const bool encomenda = tipo == SEncomenda;
        ControleEditavel(edtVizoPoltrona_Id, !encomenda);
        edtVizoPoltrona_Id->Button()->setVisible(!encomenda);
        ControleEditavel(cbxVendaPassagem, !encomenda);
        ControleEditavel(cbxIntermediaria, !encomenda);
    }
}

// A typed code and the search button end in the same two steps: the line type first, then the
// schedule. LinhaSetText fills the line's id, code and description, and DerivarHorario needs that
// id.
void TFCadViagem::Linha_CodigoSetText(const QString& Text)
{
    GetEvento().LinhaSetText(*dsMestre, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                             QStringLiteral("Linha_Descricao"), Text);
    AtualizarTipoLinha();
    DerivarHorario();
}

// The new line's type has to be in the record before the other two calls, since both read it
// through LinhaTipo to choose pages and editable controls.
void TFCadViagem::AtualizarTipoLinha()
{
    GravarTipoLinha(*dsMestre, "Intermediaria");
    HabilitarPaginas();
    AtualizarEdicao();
}

// Finds the schedule that matches the line, time and direction and copies its values into the
// trip. It runs after any of the three is typed or the line is chosen from the search, in whatever
// order the user fills them in.
void TFCadViagem::DerivarHorario()
{
    // Cleared before the search, so that a combination without a schedule cannot keep values of
    // the former one. The empty Horario_Id is what makes VerificarSalvarMestre refuse the trip.
    // ForceValue also reaches the fields described as read-only. Intermediaria is not in the list
    // and keeps its value until a schedule is found.
    for (const char* campo : {"Horario_Id", "TipoVeiculo_Id", "TipoVeiculo_CodigoZVD", "TipoVeiculo_Descricao",
                              "VizoPoltrona_Id", "VizoPoltrona_Descricao", "VizoPoltrona_Poltronas", "SeccRef_Id",
                              "SeccRef_Codigo", "SeccRef_Nome", "HoraSaida"})
        dsMestre->ForceValue(QLatin1String(campo), Variant::null());
    const Field& linha = dsMestre->FieldByName(QStringLiteral("Linha_Id"));
    const Field& hora = dsMestre->FieldByName(QStringLiteral("Horario_HoraSaida"));
    const Field& sentido = dsMestre->FieldByName(QStringLiteral("Horario_Sentido"));
    // While one of the three is still empty, the derived fields stay empty and no query is made.
    if (linha.IsNull() || hora.IsNull() || sentido.IsNull()) {
        AtualizarEdicao();
        return;
    }
    // Just confirmed schedules count, and the reference stop and vehicle type are inner joins, so
    // a schedule lacking either is not found. If two match, as with two confirmed schedules at
    // 08:00 Ida on the same line, the one with the lower id is taken.
    auto q = KyOpenQuery(
        *dsMestre->Connection(), QStringLiteral(R"(
        SELECT Horario.Id, Horario.Intermediario, Horario.TipoVeiculo_Id, TipoVeiculo.Descricao_Empresa,
               TipoVeiculo.CategoriaZVD, Linha.Tipo, Horario.VizoPoltrona_Id, VizoPoltrona.Descricao,
               (SELECT COUNT(*) FROM VizoPoltronaItem WHERE VizoPoltronaItem.VizoPoltrona_Id = Horario.VizoPoltrona_Id),
               SeccRef.Id, SeccRef.Codigo, SeccRef.Nome, Horario.HoraSaida
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = Horario.TipoVeiculo_Id
          JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
          LEFT JOIN VizoPoltrona ON VizoPoltrona.Id = Horario.VizoPoltrona_Id
         WHERE Horario.Linha_Id = :Linha_Id AND Horario.HoraSaida = :HoraSaida AND Horario.Sentido = :Sentido
           AND Horario.Confirmado = 1
         ORDER BY Horario.Id LIMIT 1)"),
        {{"Linha_Id", linha.AsInteger()}, {"HoraSaida", hora.Value(), ftTime}, {"Sentido", sentido.AsString()}});
    // Fields are read by position: 0 is Horario.Id, 5 the line type and 9 to 11 the reference
    // stop. A column added in the middle of the select would shift them without an error.
    if (!q->Eof()) {
        const auto v = [&q](int i) { return q->FieldAt(i).Value(); };
        dsMestre->ForceValue(QStringLiteral("Horario_Id"), v(0));
        dsMestre->FieldByName(QStringLiteral("Intermediaria")).setAsInteger(q->FieldAt(1).AsInteger());
        dsMestre->ForceValue(QStringLiteral("TipoVeiculo_Id"), v(2));
        dsMestre->ForceValue(QStringLiteral("TipoVeiculo_Descricao"), v(3));
        dsMestre->ForceValue(QStringLiteral("TipoVeiculo_CodigoZVD"), v(4));
        const QString tipo = q->FieldAt(5).AsString();
        // The schedule's seat layout is copied just for these two line types; for others the three
        // fields stay cleared from above.
        if (tipo == cadViagem::SRodoviario || tipo == cadViagem::SFretamento) {
            dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Id"), v(6));
            dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Descricao"), v(7));
            dsMestre->ForceValue(QStringLiteral("VizoPoltrona_Poltronas"), v(8));
        }
        dsMestre->ForceValue(QStringLiteral("SeccRef_Id"), v(9));
        dsMestre->ForceValue(QStringLiteral("SeccRef_Codigo"), v(10));
        dsMestre->ForceValue(QStringLiteral("SeccRef_Nome"), v(11));
        // The departure starts out equal to the schedule's time whatever the trip type, so for
        // Extra or Deslocamento the user has to change it before saving.
        dsMestre->ForceValue(QStringLiteral("HoraSaida"), hora.Value());
    }
    AtualizarEdicao();
}

// The vehicle type is not locked in AtualizarEdicao. The helper is told whether the trip is
// confirmed and decides what that allows.
void TFCadViagem::TipoVeiculo_IdSetText(const QString& Text)
{
    TipoVeiculoLinhaSetText(*dsMestre, Confirmado(), Text);
}

// Checks 1 to 4: what the row alone says, and the question on a past departure.
void TFCadViagem::VerificarSalvarMestre()
{
    using namespace cadViagem;
    // The id is empty when DerivarHorario found no confirmed schedule or when line, time or
    // direction is still open. The error points to the line code, where the user begins the
    // choice.
    if (dsMestre->FieldByName(QStringLiteral("Horario_Id")).IsNull())
        RaiseControlError(edtLinha_Codigo, QStringLiteral("Horário não cadastrado ou indisponível."));
    const QString tipo = dsMestre->FieldByName(QStringLiteral("Tipo")).AsString();
    // Spaces alone do not count as an observation.
    if (Extra(tipo) && dsMestre->FieldByName(QStringLiteral("Obs")).AsString().trimmed().isEmpty())
        RaiseFieldErrorFmt(&dsMestre->FieldByName(QStringLiteral("Obs")),
                           QStringLiteral("O campo '%s' não pode ficar em branco."), {QStringLiteral("Observação")});
    // Date and time sit in two fields, so the date part of one and the time part of the other are
    // added into one moment. Cutting each to its own part keeps a stray time or date in either
    // field out of the sum.
    const TDateTime data = dsMestre->FieldByName(QStringLiteral("DataSaida")).AsDateTime().datePart();
    const TDateTime hora = dsMestre->FieldByName(QStringLiteral("HoraSaida")).AsDateTime().timePart();
    const TDateTime saida(data.value() + hora.value());
    // "Now" is the session section's local clock on the server, not the workstation's.
    if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 1 && saida < DM->Seccionamento_DataHora()
        && !ConfirmMsgFmt(QStringLiteral("A data e hora %s já passou.\rAceitar mesmo assim?"),
                          {DateToStr(data) + QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn"), hora)}))
        throw EAbort();
    // With a schedule at 08:00, an Extra trip at 08:00 is refused and one at 08:15 passes.
    // DerivarHorario fills in the schedule's time, so this also catches a departure the user
    // forgot to change.
    if (Extra(tipo)
        && dsMestre->FieldByName(QStringLiteral("HoraSaida")).AsDateTime()
               == dsMestre->FieldByName(QStringLiteral("Horario_HoraSaida")).AsDateTime())
        RaiseError(
            QStringLiteral("Só é possível gerar uma viagem extra ou deslocamento caso a \r\"Hora da saída\" seja "
                           "diferente do \"Horário\" informado."));
}

// Checks 5 to 10, inside the post's transaction and under the schedule's row lock, so that two
// workstations cannot both pass the duplicate tests.
void TFCadViagem::VerificarDuplicidade()
{
    SqlConnection& c = *dsMestre->Connection();
    const auto valor = [this](const char* campo) { return dsMestre->FieldByName(QLatin1String(campo)).Value(); };
    // A new trip has no id yet; 0 stands in for it, so the "Id <> :Id" conditions leave no stored
    // trip out. For an update, the trip's own row must not count as its duplicate.
    const int id =
        dsMestre->State() == TDataSetState::dsInsert ? 0 : dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    const int horario = dsMestre->FieldByName(QStringLiteral("Horario_Id")).AsInteger();
    // The result is not used, just the lock, which lasts until the transaction ends: a second save
    // for the same schedule waits here until the first has committed or rolled back. The lock must
    // come before the tests below.
    KyOpenQuery(c, QStringLiteral("SELECT Id FROM Horario WHERE Id = :Horario_Id FOR UPDATE"),
                {{"Horario_Id", horario}});
    const SqlBinds binds = {{"Id", id},
                            {"Horario_Id", horario},
                            {"DataSaida", valor("DataSaida"), ftDate},
                            {"HoraSaida", valor("HoraSaida"), ftTime},
                            {"TipoVeiculo_Id", valor("TipoVeiculo_Id")},
                            {"Tipo", valor("Tipo")}};
    // Each statement takes only the values it names.
    const auto existe = [&c, &binds](const char* sql) {
        // A bind is passed on when its name is followed by a space or ends the text. So
        // ":TipoVeiculo_Id" does not count as ":Tipo", and the first test below, which names no
        // ":Tipo", goes without that value. A new statement must not put a comma or bracket
        // straight after a parameter name.
        const QString texto = QLatin1String(sql);
        SqlBinds seus;
        for (const SqlBind& b : binds)
            if (texto.contains(QLatin1Char(':') + QLatin1String(b.name) + QLatin1Char(' '))
                || texto.endsWith(QLatin1Char(':') + QLatin1String(b.name)))
                seus.push_back(b);
        return KyScalar(c, QStringLiteral("SELECT EXISTS(%1)").arg(texto), seus).toInt() == 1;
    };
    // The narrowest test comes first so that its own message is the one shown: a confirmed Normal
    // trip of the same schedule, date, time and vehicle type.
    if (cadViagem::TipoIgual(valor("Tipo").toString(), "Normal")
        && existe("SELECT * FROM Viagem WHERE Id <> :Id AND Horario_Id = :Horario_Id AND DataSaida = :DataSaida"
                  " AND TipoVeiculo_Id = :TipoVeiculo_Id AND HoraSaida = :HoraSaida AND Confirmado = 1"
                  " AND Tipo = 'Normal'"))
        RaiseError(QStringLiteral("Já existe uma viagem normal deste horário nesta data."));
    // The same comparison for any trip type, confirmed or not, but against trips of the same type:
    // an Extra and a Normal trip do not clash in this test.
    if (existe("SELECT * FROM Viagem WHERE Id <> :Id AND Horario_Id = :Horario_Id AND DataSaida = :DataSaida"
               " AND Tipo = :Tipo AND TipoVeiculo_Id = :TipoVeiculo_Id AND HoraSaida = :HoraSaida"))
        RaiseError(QStringLiteral("Já existe uma viagem deste horário para esta data e hora."));
    // Looks at schedules, not trips: an Extra trip of the 08:00 schedule moved to 09:00 is refused
    // when the same line and direction has a 09:00 schedule with this vehicle type, even if no
    // trip was created from it.
    if (existe("SELECT * FROM Horario AS Outro JOIN Horario AS Este ON Este.Id = :Horario_Id"
               " WHERE Outro.Id <> Este.Id AND Outro.Linha_Id = Este.Linha_Id AND Outro.Sentido = Este.Sentido"
               " AND Outro.HoraSaida = :HoraSaida AND Outro.TipoVeiculo_Id = :TipoVeiculo_Id"))
        RaiseError(QStringLiteral("A hora de saída desta viagem está igual à hora de saída de outro horário."));
    // The widest test, across the schedules of the line: any other trip with the same direction,
    // date and time clashes, whatever its own type. The vehicle type compared is that of the other
    // trip's schedule, not the one stored in that trip.
    if (existe("SELECT * FROM Viagem JOIN Horario AS Outro ON Outro.Id = Viagem.Horario_Id"
               " JOIN Horario AS Este ON Este.Id = :Horario_Id"
               " WHERE Viagem.Id <> :Id AND Outro.Linha_Id = Este.Linha_Id AND Outro.Sentido = Este.Sentido"
               " AND Outro.TipoVeiculo_Id = :TipoVeiculo_Id AND Viagem.DataSaida = :DataSaida"
               " AND Viagem.HoraSaida = :HoraSaida"))
        RaiseError(QStringLiteral("Data e hora de saída duplicada para esta linha e sentido."));
    // The two pairs of stops are checked separately, as start and end of the reference stretch and
    // of the KmOp stretch.
    VerificarSeccionamentosReferencia(*dsMestre, "SeccRefInicial", "SeccRefFinal", true);
    VerificarSeccionamentosReferencia(*dsMestre, "SeccKmOpInicial", "SeccKmOpFinal", false);
}

// The new trip's copies from its schedule, in the INSERT's transaction: a failure leaves no trip.
void TFCadViagem::GerarDadosViagem(int Viagem_Id)
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema gera os dados da viagem..."));
    const QList<int> viagem{Viagem_Id};
    // The operations run silently, without questions or progress windows, since this happens in
    // the middle of the post with the wait window already up. An exception from one of them skips
    // the rest and goes back through AfterUpdate to the post.
    TAtualizarViagem::ClassAtualizarItem_V2(viagem, true);
    TAtualizarViagem::ClassAtualizarRestricao_V2(viagem, true);
    TAtualizarViagem::ClassAtualizarCamaMotoristav2(viagem, true);
    TAtualizarViagem::ClassAtualizarPoltronaEspecial_V2(viagem, true);
    // Gives the trip its first situation, so the Situacao column, which reads the newest row of
    // ViagemSituacao, has a value from the start. It matches the "Normal" that a new record shows
    // by default.
    TAtualizarViagem::ClassAdicionarSituacao(viagem, true, QStringLiteral("Normal"), QString(),
                                             QStringLiteral("Sistema"), 0);
    espera.Close();
}

// Everything the trip owns goes in the master DELETE's transaction; a vehicle-in-transit entry, or
// a row elsewhere that still refers to one of its stops, refuses the whole delete.
void TFCadViagem::ExcluirDadosViagem(int Viagem_Id)
{
    SqlConnection& c = *dsMestre->Connection();
    // The refusal has to come before any write. The audit then reads the rows while they still
    // exist, so both calls must stay ahead of the deletes.
    VerificarExclusaoParadas(c, Viagem_Id);
    AuditarExclusaoViagem(Viagem_Id);
    // Detail rows go before their parents: the joined deletes find seat numbers and berth
    // stretches through the parent row's Viagem_Id, so with the parents gone they would match
    // nothing. The statements share the one bind, and the first failure stops the rest.
    for (const char* sql : {"DELETE ViagemPoltronaEspecialNumero FROM ViagemPoltronaEspecialNumero"
                            " JOIN ViagemPoltronaEspecial ON ViagemPoltronaEspecial.Id ="
                            " ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id"
                            " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id",
                            "DELETE FROM ViagemPoltronaEspecial WHERE Viagem_Id = :Viagem_Id",
                            "DELETE ViagemCamaMotoristaTrecho FROM ViagemCamaMotoristaTrecho"
                            " JOIN ViagemCamaMotorista ON ViagemCamaMotorista.Id ="
                            " ViagemCamaMotoristaTrecho.ViagemCamaMotorista_Id"
                            " WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id",
                            "DELETE FROM ViagemCamaMotorista WHERE Viagem_Id = :Viagem_Id",
                            "DELETE FROM ViagemRestricao WHERE Viagem_Id = :Viagem_Id",
                            "DELETE FROM ViagemItem WHERE Viagem_Id = :Viagem_Id",
                            "DELETE FROM ViagemSituacao WHERE Viagem_Id = :Viagem_Id"})
        KyExecSQL(c, QLatin1String(sql), {{"Viagem_Id", Viagem_Id}});
}

// The rows go set-based, but with the audit rows each page dataset's own delete would write: one
// per audited column of every row, read from the datasets' descriptions.
void TFCadViagem::AuditarExclusaoViagem(int Viagem_Id)
{
    SqlConnection& c = *dsMestre->Connection();
    // Pairs a dataset, which tells the table and audited columns, with the rows of this trip in
    // that table. The two must name the same table. Detail tables have no Viagem_Id of their own
    // in these conditions and are reached through their parent.
    const std::pair<TKyZDataSet*, const char*> paginas[] = {
        {dsItem, "FROM ViagemItem WHERE ViagemItem.Viagem_Id = :Viagem_Id"},
        {dsRestricao, "FROM ViagemRestricao WHERE ViagemRestricao.Viagem_Id = :Viagem_Id"},
        {dsCamaMotoristaTrecho, "FROM ViagemCamaMotoristaTrecho JOIN ViagemCamaMotorista"
                                " ON ViagemCamaMotorista.Id = ViagemCamaMotoristaTrecho.ViagemCamaMotorista_Id"
                                " WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id"},
        {dsCamaMotorista, "FROM ViagemCamaMotorista WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id"},
        {dsPoltronaEspecialNumero,
         "FROM ViagemPoltronaEspecialNumero JOIN ViagemPoltronaEspecial"
         " ON ViagemPoltronaEspecial.Id = ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id"
         " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"},
        {dsPoltronaEspecial, "FROM ViagemPoltronaEspecial WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"},
    };
    for (const auto& [ds, origem] : paginas) {
        const TKyMetadata& m = ds->Metadata();
        const QString tabela = m.UpdateTable();
        std::vector<TKyAtributoAuditado> atributos;
        QString valores;
        // Collects the audited columns twice in step: as descriptions in atributos and as select
        // columns in valores. Fields without ffHistory are passed over in both.
        for (int i = 0; i < m.Fields().Count(); ++i) {
            const TKyMetaField& f = m.Fields()[i];
            if (!f.has(ffHistory))
                continue;
            // The attribute is added before its size is read, so the numbering starts at 1: the
            // first audited column becomes Valor1, the second Valor2, and ValorN belongs to
            // atributos[N-1]. A null value is selected as an empty text, so the column still has
            // its place.
            atributos.push_back({f.GetOriginField(), f.DataType});
            valores +=
                QStringLiteral(", IFNULL(CAST(%1 AS CHAR), '') AS Valor%2").arg(f.GetOrigin()).arg(atributos.size());
        }
        // With two audited columns of ViagemItem the text becomes "SELECT ViagemItem.Id AS Chave,
        // ... AS Valor1, ... AS Valor2 FROM ViagemItem WHERE ...". The three parts are put in by
        // one arg call, so a percent sign inside the column list is not taken for a placeholder.
        KyAuditarAtributosEmLote(
            c, QStringLiteral("Exclusao"), tabela, atributos,
            QStringLiteral("SELECT %1.Id AS Chave%2 %3").arg(tabela, valores, QLatin1String(origem)),
            {{"Viagem_Id", Viagem_Id}});
    }
}

void TFCadViagem::mniConfirmarClick()
{
    // The engine works on the stored trip, so pending edits are saved first. The id is read after
    // that, because a new trip gets its Id just on saving.
    SalvarTudo({dsMestre});
    const int id = ViagemAtual();
    if (id == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The confirmation is done by the engine and not by a post of dsMestre, so the AfterUpdate
    // handler does not run: the schedule cache has to be dropped here and the row read again. The
    // refreshed Confirmado then locks the controls.
    TAtualizarViagem::ClassConfirmarViagem({id}, true);
    DM->InvalidarHorarioCache();
    dsMestre->RefreshRecord();
    AtualizarEdicao();
}

void TFCadViagem::mniGerarViagensClick()
{
    // Deals with pending edits before the generation dialog opens over this form.
    VerificarSalvar();
    AbrirGerarViagem(this);
}

// The entry is offered just while something is registered to open the passages screen; this form
// knows that screen by its service interface alone.
void TFCadViagem::AjustarPassagens()
{
    const bool registrado = TServico<TAbrirPassagensHorario>::Registrado();
    mniPassagens->setVisible(registrado);
    mniPassagens->setEnabled(registrado);
}

void TFCadViagem::mniPassagensClick()
{
    // The state is worked out again at the click, since Obter needs a registered service. With no
    // stored trip there is nothing to show, and the click is ignored.
    AjustarPassagens();
    if (!mniPassagens->isVisible() || ViagemAtual() == 0)
        return;
    TServico<TAbrirPassagensHorario>::Obter().Abrir(
        dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
        DateToStr(dsMestre->FieldByName(QStringLiteral("DataSaida")).AsDateTime()),
        dsMestre->FieldByName(QStringLiteral("HoraSaida")).DisplayText(),
        dsMestre->FieldByName(QStringLiteral("Horario_Sentido")).AsString());
}

void TFCadViagem::navMestreLocalizarClick()
{
    TViagem v;
    if (!LocalizarViagem(v, QString()))
        return;
    // Narrows the master to the one trip chosen, in place of the filter that keeps the form empty
    // at the start. The id is an integer, so joining it into the SQL text needs no quoting.
    // Closing the dialog without a choice leaves the current record as it was.
    Filtrar(dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(v.Id));
}

void TFCadViagem::edtLinha_CodigoButtonClick()
{
    // The button is hidden on a confirmed trip, but the handler tests the lock as well, so a call
    // that comes by another way changes nothing.
    if (edtLinha_Codigo->ReadOnly())
        return;
    if (!BuscarLinha(*dsMestre))
        return;
    // The same two steps, in the same order, as for a typed code in Linha_CodigoSetText.
    // DerivarHorario comes last, so a schedule it finds has the final word on Intermediaria.
    AtualizarTipoLinha();
    DerivarHorario();
}

void TFCadViagem::edtHorario_HoraSaidaButtonClick()
{
    if (edtHorario_HoraSaida->ReadOnly())
        return;
    THorario h;
    if (!GetBusca().HorarioLinha(h, dsMestre->FieldByName(QStringLiteral("Linha_Id")).AsInteger()))
        return;
    // Takes the values from the schedule the user picked instead of calling DerivarHorario, which
    // searches by line, time and direction and would return the lower id when two schedules share
    // them. A column added to one of these two paths is needed in the other as well.
    PreencherDaBusca(*dsMestre, {{"Horario_Id", Variant(h.Id)},
                                 {"Horario_HoraSaida", Variant(h.HoraSaida)},
                                 {"Horario_Sentido", Variant(h.Sentido)},
                                 {"Intermediaria", Variant(int(h.Intermediario))},
                                 {"TipoVeiculo_Id", Variant(h.TipoVeiculo.Id)},
                                 {"TipoVeiculo_CodigoZVD", Variant(h.TipoVeiculo.CategoriaZVD)},
                                 {"TipoVeiculo_Descricao", Variant(h.TipoVeiculo.Descricao)},
                                 {"HoraSaida", Variant(h.HoraSaida)},
                                 {"SeccRef_Id", Variant(h.SeccRef.Id)},
                                 {"SeccRef_Codigo", Variant(h.SeccRef.Codigo)},
                                 {"SeccRef_Nome", Variant(h.SeccRef.Nome)}});
    // The same rule as in DerivarHorario: the schedule's seat layout is taken over just for these
    // two line types.
    const QString tipo = LinhaTipo();
    if (tipo == cadViagem::SRodoviario || tipo == cadViagem::SFretamento)
        PreencherDaBusca(*dsMestre, {{"VizoPoltrona_Id", Variant(h.VizoPoltrona.Id)},
                                     {"VizoPoltrona_Descricao", Variant(h.VizoPoltrona.Descricao)},
                                     {"VizoPoltrona_Poltronas", Variant(h.VizoPoltrona.Poltronas)}});
    AtualizarEdicao();
}

void TFCadViagem::edtTipoVeiculo_IdButtonClick()
{
    // The confirmation is passed on, as it is for a typed value, so both ways of choosing a
    // vehicle type follow one rule.
    BuscarTipoVeiculoLinha(*dsMestre, Confirmado());
}

void TFCadViagem::edtVizoPoltrona_IdButtonClick()
{
    if (edtVizoPoltrona_Id->ReadOnly())
        return;
    // A search closed without a choice changes nothing. After a choice the controls are worked out
    // again, which turns the grey text of an empty layout back to the normal colour.
    if (BuscarVizoPoltrona(*dsMestre))
        AtualizarEdicao();
}

TFCadViagem* ExibirCadViagem()
{
    return ShowForm<TFCadViagem>(nullptr);
}
