/*
 * Collects the situation, agency and period on one wizard page and runs the stored report from
 * them. The Finish button leads to pagMestreFinishButtonClick, which validates the agency, takes
 * one snapshot of the controls through Parametros, checks the period and hands the values to
 * DefinirRelViagemEspecialCortesia before executing. The form keeps no result of its own; its
 * controls are the only state.
 */
#include "uRelViagemEspecialCortesia.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uAbridores.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

TFRelViagemEspecialCortesia::TFRelViagemEspecialCortesia(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelViagemEspecialCortesia"));
    setWindowTitle(QStringLiteral("Relatório de viagens especiais cortesia"));
    // Wide enough for the page's title in its header.
    resize(400, 326);
    pagMestre->setTitle(QStringLiteral("Relatório de viagens especiais cortesia"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtAgencia", .Caption = "Agência emitente", .Width = 8, .StrZero = 4,
                          .Into = &edtAgencia},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Rows = {
             {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Into = &edtDataFinal}}},
         {.Kind = ckRadioGroup, .Name = "radStatusContrato", .Caption = " Situação do contrato ",
          .Items = {"Aprovados", "Cancelados", "Finalizados", "Pendentes", "Todos"}, .Default = 0,
          .Into = &radStatusContrato}},
    }));
    // clang-format on
    // The agency is read on the write connection, as typed.
    LigarCodigo(edtAgencia, {edtAgencia_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Seccionamento não cadastrado ou indisponivel: %s",
                 .Conexao = &DM->Connection});
    Assistente->button(K::Finish)->setText(QStringLiteral("Concluir"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("Fechar"));
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before the handler runs, so the flag already holds when the handler ends in an
        // exception.
        parar = true;
        pagMestreFinishButtonClick();
    };
}

// A picker left empty gives a zero date and a blank agency an empty text; both later mean that the
// parameter is not sent.
TParametrosViagemEspecialCortesia TFRelViagemEspecialCortesia::Parametros() const
{
    return {.Situacao = radStatusContrato->ItemIndex(),
            .DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .Agencia = edtAgencia->Text().trimmed()};
}

void TFRelViagemEspecialCortesia::pagMestreFinishButtonClick()
{
    // Comes before the snapshot, so that the code in p is one that has passed validation.
    edtAgencia->Validate();
    const TParametrosViagemEspecialCortesia p = Parametros();
    // Two empty dates pass, as does an empty initial date alone. An initial date with no final one
    // is refused, because the empty date counts as day zero and so lies before it. The error is
    // tied to the initial date's control.
    if (!PeriodoViagemEspecialCortesiaValido(p))
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // A fresh client for each run, so a parameter set last time, such as an agency since cleared,
    // cannot linger. The connection and the parameters must be in place before Execute.
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    DefinirRelViagemEspecialCortesia(rs, p);
    rs.Execute();
}

TFRelViagemEspecialCortesia* ExibirRelViagemEspecialCortesia()
{
    return ShowForm<TFRelViagemEspecialCortesia>(nullptr);
}

void RegistrarRelViagemEspecialCortesia()
{
    RegistrarAbridor(QStringLiteral("ExibirRelViagemEspecialCortesia"), [] { ExibirRelViagemEspecialCortesia(); });
}
