// The schedule registry's restrictions page: stretches of the schedule's own stops closed to a
// sales channel, listed by the route km of their origin and destination, each with its periods.

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "VigenciasHorario.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uHorarioRestricao.h"
#include "uLayoutPagina.h"
#include "uServicosViagem.h"
#include "uRedeFormularios.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>

namespace {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SParadasDoHorario =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota"
                   " JOIN HorarioItem ON HorarioItem.ComplementoRota_Id = ComplementoRota.Id"
                   " WHERE HorarioItem.Horario_Id = :Horario_Id)");

// The route km of a restriction's section among the schedule's stops (NULL when it has none,
// which sorts first).
#define KM_PARADA(coluna)                                                                                              \
    "(SELECT MIN(Parada.LinhaKmTempo_KmPercurso) FROM View_HorarioItem AS Parada"                                      \
    " WHERE Parada.Horario_Id = HorarioRestricao.Horario_Id AND Parada.Seccionamento_Id = HorarioRestricao." coluna    \
    ")"

} // namespace

void TFCadHorario::CriarPaginaRestricao()
{
    dsHorarioRestricao = CriarDetalhe("HorarioRestricao", dtsHorarioRestricao, QStringLiteral("Horario_Id"));
    dsHorarioRestricaoVigencia =
        CriarDetalhe("HorarioRestricaoVigencia", dtsHorarioRestricaoVigencia, QStringLiteral("HorarioRestricao_Id"));
    dsHorarioRestricaoVigencia->setMasterSource(dtsHorarioRestricao);
    dsHorarioRestricaoVigencia->setMasterFields(QStringLiteral("Id"));
    // clang-format off
    pagRestricao = MontarPagina(this, {.Name = "pagRestricao", .Title = "Restrições",
        .Subtitle = "Itinerários restritos no horário.", .Source = dtsHorarioRestricao,
        .Rows = {{.Kind = ckNavigator, .Name = "navRestricao",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                 {.Kind = ckGrid, .Name = "grdRestricao"},
                 {.Kind = ckGroup, .Name = "grpRestricaoVigencia", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navRestricaoVigencia",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioRestricaoVigencia},
                     {.Kind = ckGrid, .Name = "grdRestricaoVigencia", .Lines = 6,
                      .Source = dtsHorarioRestricaoVigencia}}}}});
    // clang-format on
    grdRestricao = findChild<TKyDBGrid*>(QStringLiteral("grdRestricao"));
    grdRestricaoVigencia = findChild<TKyDBGrid*>(QStringLiteral("grdRestricaoVigencia"));
    auto* navRestricao = findChild<TKywwDBNavigator*>(QStringLiteral("navRestricao"));
    auto* navRestricaoVigencia = findChild<TKywwDBNavigator*>(QStringLiteral("navRestricaoVigencia"));
    if (TKywwNavButton* nova = navRestricao->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));

    // Under the grid: the red of the rows that block even the re-use of seats.
    auto* legenda =
        new QLabel(QStringLiteral("<span style=\"background-color:red; color:red\">&nbsp;&nbsp;&nbsp;</span>&nbsp;"
                                  "Restrição bloqueada geral (incluindo até os aproveitamentos)"),
                   grdRestricao->parentWidget());
    legenda->setObjectName(QStringLiteral("lblRestricaoLegenda"));
    if (auto* caixa = qobject_cast<QBoxLayout*>(grdRestricao->parentWidget()->layout())) {
        const int i = caixa->indexOf(grdRestricao);
        caixa->insertWidget(i < 0 ? caixa->count() : i + 1, legenda);
    }

    navRestricaoAssistente =
        BotaoAntesDeAtualizar(navRestricao, "navRestricaoAssistente", "Assistente", QStyle::SP_FileDialogStart);
    navRestricaoAssistente->OnClick = [this](QObject*) { navRestricaoAssistenteClick(); };
    navRestricaoLimpar = BotaoAntesDeAtualizar(navRestricao, "navRestricaoLimpar", "Limpar", QStyle::SP_TrashIcon,
                                               "Excluir todas as restrições");
    navRestricaoLimpar->OnClick = [this](QObject*) { navRestricaoLimparClick(); };
    navRestricaoAtualizarViagens = BotaoAntesDeAtualizar(navRestricao, "navRestricaoAtualizarViagens",
                                                         "Atualizar viagens", QStyle::SP_BrowserReload);
    navRestricaoAtualizarViagens->OnClick = [this](QObject*) { navRestricaoAtualizarViagensClick(); };
    VincularServico<TExibirConsViagem>(static_cast<QAbstractButton*>(navRestricaoAtualizarViagens));

    FVigenciaRestricao = new TVigenciaHorario(
        MembroHorarioRestricaoVigencia, dsHorarioRestricaoVigencia,
        [this] {
            return dsHorarioRestricao->Active() && !dsHorarioRestricao->IsEmpty()
                       ? dsHorarioRestricao->FieldByName(QStringLiteral("Id")).AsInteger()
                       : 0;
        },
        [this] { return Confirmado(); }, this);
    navRestricaoVigenciaCompletar =
        BotaoAntesDeAtualizar(navRestricaoVigencia, "navRestricaoVigenciaCompletar", "Completar",
                              QStyle::SP_FileDialogNewFolder, "Completar vigências");
    navRestricaoVigenciaCompletar->OnClick = [this](QObject*) {
        FVigenciaRestricao->CompletarClick(*dsHorarioRestricao, false);
    };
    navRestricaoVigenciaLimpar =
        BotaoAntesDeAtualizar(navRestricaoVigencia, "navRestricaoVigenciaLimpar", "Limpar", QStyle::SP_TrashIcon);
    navRestricaoVigenciaLimpar->OnClick = [this](QObject*) {
        FVigenciaRestricao->LimparClick(*dsHorarioRestricao, true);
    };
    FVigenciaRestricao->Ligar(grdRestricaoVigencia, navRestricaoVigencia);

    grdRestricao->OnEditButtonClick = [this](TDBGrid&) { grdRestricaoEditButtonClick(); };
    grdRestricao->setBooleanFields({QStringLiteral("Ativa=1,0"), QStringLiteral("BloquearConexao=1,0"),
                                    QStringLiteral("BloquearAproveitamento=1,0")});
    grdRestricao->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && dsHorarioRestricao->ViewValue(g.DrawnRow(), dsHorarioRestricao->FieldByName("BloquearAproveitamento"))
                       .toInt()
                   == 1)
            fonte = QColor(Qt::red);
    };
    navRestricao->BindGridKeys(grdRestricao);
    navRestricaoVigencia->BindGridKeys(grdRestricaoVigencia);
    const auto tabulacao = [this] { grdRestricao->SetOption(dgTabs, dsHorarioRestricao->IsEditing()); };
    tabulacao();
    connect(dtsHorarioRestricao, &DataSource::stateChange, grdRestricao, tabulacao);
}

void TFCadHorario::PrepararRestricao()
{
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const auto lista = [&evento](TKyMetaFieldDef d, QStringList itens) {
        d.OnSetText = [&evento, itens](Field& f, const QString& t) { evento.EnumSetText(f, t, itens); };
        return d;
    };
    const auto marca = [&evento](TKyMetaFieldDef d) {
        d.Alignment = faCenter;
        d.Flags = ffInsert | ffModify | ffHistory | ffRequired;
        d.OnGetText = std::bind_front(&TEvento::CheckBoxGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    const auto secc = [this](TKyMetaFieldDef d, const char* prefixo) {
        d.OnSetText = [this, prefixo](Field&, const QString& t) { RestricaoSeccionamentoSetText(prefixo, t); };
        return d;
    };
    // clang-format off
    dsHorarioRestricao->Metadata().Describe({.TableName = "HorarioRestricao",
        .Joins = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = HorarioRestricao.Seccionamento_Id_Inicial "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = HorarioRestricao.Seccionamento_Id_Final",
        .Order = KM_PARADA("Seccionamento_Id_Inicial") ", " KM_PARADA("Seccionamento_Id_Final") ", HorarioRestricao.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioRestricao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioRestricao.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Origem_Id", .Origin = "HorarioRestricao.Seccionamento_Id_Inicial", .DataType = ftInteger,
         .Flags = editado | ffHide},
        secc({.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
              .DisplayWidth = 7, .Flags = 0}, "Origem"),
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome origem",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        lista({.FieldName = "TipoInicial", .Origin = "HorarioRestricao.TipoInicial", .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo origem", .DisplayWidth = 11, .Flags = editado},
              {QStringLiteral("Origem"), QStringLiteral("Embarque")}),
        {.FieldName = "Destino_Id", .Origin = "HorarioRestricao.Seccionamento_Id_Final", .DataType = ftInteger,
         .Flags = editado | ffHide},
        secc({.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
              .DisplayWidth = 7, .Flags = 0}, "Destino"),
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .DisplayLabel = "Nome destino",
         .DisplayWidth = 18, .Flags = ffReadOnly},
        lista({.FieldName = "TipoFinal", .Origin = "HorarioRestricao.TipoFinal", .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo destino", .DisplayWidth = 14, .Flags = editado},
              {QStringLiteral("Destino"), QStringLiteral("Desembarque")}),
        {.FieldName = "Duracao", .Origin = "HorarioRestricao.Duracao", .DataType = ftInteger, .DisplayLabel = "Duração",
         .DisplayWidth = 6, .Flags = editado, .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)},
        lista({.FieldName = "Tipo", .Origin = "HorarioRestricao.Tipo", .DataType = ftString, .Size = 10,
               .DisplayLabel = "Tipo", .DisplayWidth = 8, .DefaultValue = "Ambos", .Flags = editado | ffRequired},
              {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Ambos")}),
        marca({.FieldName = "Ativa", .Origin = "HorarioRestricao.Ativa", .DataType = ftInteger,
               .DisplayLabel = "Ativa?", .DisplayWidth = 5, .DefaultValue = 1}),
        marca({.FieldName = "BloquearConexao", .Origin = "HorarioRestricao.BloquearConexao", .DataType = ftInteger,
               .DisplayLabel = "Bloquear conexão?", .DisplayWidth = 14, .DefaultValue = 1}),
        marca({.FieldName = "BloquearAproveitamento", .Origin = "HorarioRestricao.BloquearAproveitamento",
               .DataType = ftInteger, .DisplayLabel = "Bloquear geral?", .DisplayWidth = 14, .DefaultValue = 0}),
    });
    // clang-format on
    dsHorarioRestricao->AfterOpen = [this](DataSet&) {
        grdRestricao->SetPickList(QStringLiteral("TipoInicial"),
                                  {QStringLiteral("Origem"), QStringLiteral("Embarque")});
        grdRestricao->SetPickList(QStringLiteral("TipoFinal"),
                                  {QStringLiteral("Destino"), QStringLiteral("Desembarque")});
        grdRestricao->SetPickList(QStringLiteral("Tipo"),
                                  {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Ambos")});
        grdRestricao->SetButtonStyle(QStringLiteral("Origem_Codigo"), cbsEllipsis);
        grdRestricao->SetButtonStyle(QStringLiteral("Destino_Codigo"), cbsEllipsis);
    };
    dsHorarioRestricao->BeforePost = [this](DataSet&) { VerificarSalvarRestricao(); };
    // The periods go in the restriction's own delete transaction.
    dsHorarioRestricao->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirVigenciasDono(*dsHorarioRestricao->Connection(), MembroHorarioRestricaoVigencia,
                                 dsHorarioRestricao->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    dsHorarioRestricao->AfterUpdate = [this](DataSet&, TUpdateKind) {
        if (Confirmado())
            DM->InvalidarHorarioCache();
    };
    FVigenciaRestricao->Descrever();
}

void TFCadHorario::RestricaoSeccionamentoSetText(const char* Prefixo, const QString& Text)
{
    const QString p = QLatin1String(Prefixo);
    const bool origem = p == QLatin1String("Origem");
    GetEvento().Executar(EntradaEvento(QStringLiteral("Seccionamento")), *dsHorarioRestricao,
                         {p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"), p + QStringLiteral("_Nome"),
                          QString(), QString(), QString()},
                         {.Texto = Text,
                          .Filtro = SParadasDoHorario,
                          .MsgNaoCad = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                          .Parametros = {{"Horario_Id", HorarioAtual()}}});
    Field& tipo = dsHorarioRestricao->FieldByName(origem ? QStringLiteral("TipoInicial") : QStringLiteral("TipoFinal"));
    if (dsHorarioRestricao->FieldByName(p + QStringLiteral("_Id")).IsNull())
        tipo.Clear();
    else if (tipo.AsString().isEmpty())
        tipo.setAsString(origem ? QStringLiteral("Origem") : QStringLiteral("Destino"));
}

void TFCadHorario::grdRestricaoEditButtonClick()
{
    const Field* campo = grdRestricao->SelectedField();
    if (!campo)
        return;
    QString prefixo;
    if (campo->FieldName() == QLatin1String("Origem_Codigo"))
        prefixo = QStringLiteral("Origem");
    else if (campo->FieldName() == QLatin1String("Destino_Codigo"))
        prefixo = QStringLiteral("Destino");
    else
        return;
    TSeccionamento s;
    if (!GetBusca().SeccionamentoHorario(s, HorarioAtual()))
        return;
    dsHorarioRestricao->EnsureEditing();
    dsHorarioRestricao->ForceValue(prefixo + QStringLiteral("_Id"), Variant(s.Id));
    dsHorarioRestricao->ForceValue(prefixo + QStringLiteral("_Codigo"), Variant(s.Codigo));
    dsHorarioRestricao->ForceValue(prefixo + QStringLiteral("_Nome"), Variant(s.Nome));
}

void TFCadHorario::VerificarSalvarRestricao()
{
    Field& origem = dsHorarioRestricao->FieldByName(QStringLiteral("Origem_Codigo"));
    Field& destino = dsHorarioRestricao->FieldByName(QStringLiteral("Destino_Codigo"));
    const QString o = origem.AsString().trimmed();
    const QString d = destino.AsString().trimmed();
    if (o.isEmpty() && d.isEmpty())
        RaiseFieldErrorFmt(&origem, SCampoEmBranco, {QStringLiteral("Origem")});
    if (o == d)
        RaiseFieldErrorFmt(&destino, QStringLiteral("'%s' e '%s' não podem ser iguais."),
                           {QStringLiteral("Origem"), QStringLiteral("Destino")});
    Field& tipoInicial = dsHorarioRestricao->FieldByName(QStringLiteral("TipoInicial"));
    Field& tipoFinal = dsHorarioRestricao->FieldByName(QStringLiteral("TipoFinal"));
    if (!o.isEmpty() && tipoInicial.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoInicial, SCampoEmBranco, {QStringLiteral("Tipo origem")});
    if (!d.isEmpty() && tipoFinal.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoFinal, SCampoEmBranco, {QStringLiteral("Tipo destino")});
    if (o.isEmpty())
        tipoInicial.Clear();
    if (d.isEmpty())
        tipoFinal.Clear();
}

void TFCadHorario::navRestricaoLimparClick()
{
    if (!ExecutarConfSenhaDlg())
        return;
    if (MessageDlgDef(QStringLiteral("Deseja excluir todas as restrições?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    if (!dsHorarioRestricao->Active())
        dsHorarioRestricao->Open();
    if (dsHorarioRestricao->IsEditing())
        dsHorarioRestricao->Cancel();
    dsHorarioRestricao->DisableControls();
    dsHorarioRestricaoVigencia->DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaurar = qScopeGuard([this] {
        dsHorarioRestricaoVigencia->EnableControls();
        dsHorarioRestricao->EnableControls();
        if (dsHorarioRestricaoVigencia->Active()) {
            dsHorarioRestricaoVigencia->Close();
            dsHorarioRestricaoVigencia->Open();
        }
        QApplication::restoreOverrideCursor();
    });
    // Each restriction goes whole, with its periods, in its own delete.
    while (!dsHorarioRestricao->IsEmpty()) {
        dsHorarioRestricao->First();
        dsHorarioRestricao->Delete();
    }
}

void TFCadHorario::navRestricaoAssistenteClick()
{
    if (HorarioAtual() <= 0)
        return;
    AbrirHorarioRestricao(this);
}

void TFCadHorario::navRestricaoAtualizarViagensClick()
{
    if (HorarioAtual() <= 0)
        return;
    TServico<TExibirConsViagem>::Obter().Abrir(dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                               dsMestre->FieldByName(QStringLiteral("HoraSaida")).DisplayText(),
                                               dsMestre->FieldByName(QStringLiteral("Sentido")).AsString(),
                                               QStringLiteral("Normal"), DateToStr(TDateTime::today()), QString());
}
