/*
 * Collects a company, line, schedule, direction, period and optionally an agency, and sends them
 * as parameters to one of two server reports. The two wizard buttons lead to Resumo and
 * PorAgencia, which differ only in the report number and in whether the agency takes part; both
 * end in Imprimir. Imprimir first has the required fields and the period verified, then fills the
 * parameters straight from the controls and executes the report. The form keeps no data of its own
 * between runs, so each report reflects what the controls hold at that moment.
 */
#include "uRelCarroTransitoAntigoEstatistico.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "FiltrosTransito.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "RelatoriosTransito.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uLayoutPagina.h"

// Builds the single page, reuses the wizard's Start and Last buttons as the two print commands,
// and attaches the look-ups once MontarControles has filled the control pointers.
TFRelCarroTransitoAntigoEstatistica::TFRelCarroTransitoAntigoEstatistica(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCarroTransitoAntigoEstatistica"));
    setWindowTitle(QStringLiteral("Relatório"));
    setFixedSize(560, 400);
    pagMestre->setTitle(QStringLiteral("Relatório de estatística de carro em trânsito."));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    pagMestre->setVisibleButtons({K::Start, K::Last, K::Cancel});
    pagMestre->setEnabledButtons({K::Start, K::Last, K::Cancel});
    Assistente->button(K::Start)->setText(QStringLiteral("Resumo"));
    Assistente->button(K::Last)->setText(QStringLiteral("Por agência"));
    // The button prints instead of navigating. The stop flag is set before the report runs, so it
    // holds even when Resumo raises an error.
    pagMestre->onStartButtonClick = [this](bool& stop) {
        stop = true;
        Resumo();
    };
    pagMestre->onLastButtonClick = [this](bool& stop) {
        stop = true;
        PorAgencia();
    };

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 7, .StrZero = 5,
                          .Into = &edtEmpresa_Codigo},
                         "edtEmpresa_Nome", &edtEmpresa_Nome),
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Kind = ckComboEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 7, .DataType = dtShortTime,
          .Into = &edtHorario},
         {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido}},
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6, .StrZero = 4,
                          .Into = &edtAgencia_Codigo},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        {{.Kind = ckGroup, .Caption = " Período ", .Rows = LinhasPeriodo(
            {.Name = "edtDataInicial", .Default = TDateTime::today(), .Into = &edtDataInicial},
            {.Name = "edtDataFinal", .Default = TDateTime::today(), .Into = &edtDataFinal})}},
    }));
    // clang-format on

    // Every look-up binds the typed code.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = R"(
                    SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
                     WHERE PessoaEmpresa.Codigo = :Codigo LIMIT 1)",
                 .Buscar = buscaCodigo::Empresa(),
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s"});
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, LigacaoLinhaBaldeacao());
    // Agencies are looked up in the Seccionamento table, both for a typed code and through the
    // search button.
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1",
                 .Buscar = buscaCodigo::SeccionamentoAgencia(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s"});
    edtHorario->OnButtonClick = [this](QObject*) { edtHorarioButtonClick(); };
}

// Lets the user pick one of the schedules of the typed line, then fills time and direction
// together, since a schedule stands for both. Cancelling the search leaves the two controls as
// they were.
void TFRelCarroTransitoAntigoEstatistica::edtHorarioButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text().trimmed()))
        return;
    edtHorario->setAsShortTime(h.HoraSaida);
    // The time comes from the search and not from typing, so it is marked as already validated.
    edtHorario->setValidated(true);
    // The direction's text is turned into its position in the list: with the items Ida and Volta,
    // a schedule with Volta selects index 1.
    cbxHorario_Sentido->setItemIndex(cbxHorario_Sentido->Items().indexOf(h.Sentido));
}

// Shared by both reports. ComAgencia must agree with the report number, because it decides both
// whether the agency is required and whether its parameter is sent.
void TFRelCarroTransitoAntigoEstatistica::Imprimir(int Relatorio, bool ComAgencia)
{
    using relTransito::Obrigatorio;
    // The list is built in the order of the fields on the form, apart from the agency, which is
    // placed right after the company when it is needed. The direction is left out because it
    // starts with a selected item.
    std::vector<Obrigatorio> campos{{edtEmpresa_Codigo, "Empresa"}};
    if (ComAgencia)
        campos.emplace_back(edtAgencia_Codigo, "Agência");
    campos.insert(campos.end(), {{edtLinha_Codigo, "Linha"},
                                 {edtHorario, "Horário"},
                                 {edtDataInicial, "Data inicial"},
                                 {edtDataFinal, "Data final"}});
    // Nothing is sent before this check; the two dates are passed a second time so that they can
    // also be judged as a period.
    relTransito::Verificar(campos, edtDataInicial, edtDataFinal);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.ParamByName("parEmpresaCodigo").setAsString(edtEmpresa_Codigo->Text().trimmed());
    // The parameter is set only for the report that takes an agency; the other one is run without
    // it.
    if (ComAgencia)
        rs.ParamByName("parAgenciaCodigo").setAsString(edtAgencia_Codigo->Text().trimmed());
    rs.ParamByName("parLinhaCodigo").setAsString(edtLinha_Codigo->Text().trimmed());
    rs.ParamByName("parHorarioSaida").setAsTime(edtHorario->AsShortTime());
    // The report expects the direction as a text code: Ida, in any letter case, gives "1" and
    // other text gives "2".
    rs.ParamByName("parSentido")
        .setAsString(cbxHorario_Sentido->Text().compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("1")
                         : QStringLiteral("2"));
    // The dates travel as text formatted by DataSQL, while the departure time above is passed as a
    // time value. A change of type here has to match what the report declares.
    rs.ParamByName("parDataInicial").setAsString(relTransito::DataSQL(edtDataInicial->AsDate()));
    rs.ParamByName("parDataFinal").setAsString(relTransito::DataSQL(edtDataFinal->AsDate()));
    rs.Execute();
}

// An agency typed on the form is ignored here: it is neither required nor passed on.
void TFRelCarroTransitoAntigoEstatistica::Resumo()
{
    Imprimir(132, false);
}

// Here the agency becomes a required field, and an empty one is reported right after the company.
void TFRelCarroTransitoAntigoEstatistica::PorAgencia()
{
    Imprimir(118, true);
}

TFRelCarroTransitoAntigoEstatistica* ExibirRelCarroTransitoAntigoEstatistico()
{
    return ShowForm<TFRelCarroTransitoAntigoEstatistica>(nullptr);
}
