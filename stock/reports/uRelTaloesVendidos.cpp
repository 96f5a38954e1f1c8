/*
 * Collects the filter for report 109 on a single wizard page and prints it. The Finish button,
 * relabelled as the print button, calls Imprimir, which runs ValidarParametros, turns the fields
 * into a filter through Filtro and passes the resulting parameters to the report client. No rows
 * are loaded here: the report is given a connection and parameters, not a dataset.
 */
#include "uRelTaloesVendidos.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

TFRelTaloesVendidos::TFRelTaloesVendidos(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelTaloesVendidos"));
    setWindowTitle(QStringLiteral("Relatório de talões vendidos por período"));
    resize(640, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de talões vendidos por período",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .MaxLength = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .MaxLength = 10,
              .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .MaxLength = 5, .Into = &edtSerie}},
            LinhasPeriodo({.Name = "edtDataInicial", .Caption = "Venda data inicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Caption = "Venda data final", .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência emitente", .StrZero = 4,
                              .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = R"(
                    SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
                     WHERE PessoaEmpresa.Codigo = :Codigo LIMIT 1)",
                 .Buscar = buscaCodigo::Empresa(),
                 .Conexao = &DM->Connection});
    // The message keeps the screen's own spelling.
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Seccionamento não cadastrado ou indisponivel: %s",
                 .Conexao = &DM->Connection});
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before Imprimir, so the flag already holds if a failed check throws out of the
        // handler.
        parar = true;
        Imprimir();
    };
}

// Checks the fields in order and raises on the first bad one, naming its label and passing its
// editor. The issuing agency is validated last and has no blank check, so it may be left empty.
void TFRelTaloesVendidos::ValidarParametros()
{
    // Labels arrive as plain char pointers and go through fromUtf8, which keeps the accent in
    // Série.
    const auto emBranco = [](TKyEdit* e, const char* rotulo) {
        e->Validate();
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), estoque::SCampoEmBranco, {QString::fromUtf8(rotulo)});
    };
    emBranco(edtEmpresa_Codigo, "Empresa");
    emBranco(edtModelo, "Modelo");
    emBranco(edtSerie, "Série");
    emBranco(edtDataInicial, "Venda data inicial");
    emBranco(edtDataFinal, "Venda data final");
    // Both dates are known to be filled by now. The same day at both ends is accepted; 05/02 to
    // 04/02 raises on the initial date.
    if (edtDataFinal->AsDateTime() < edtDataInicial->AsDateTime())
        RaiseControlError(edtDataInicial->Editor(), estoque::SPeriodoInvalido);
    edtAgenciaEmitente_Codigo->Validate();
}

// The values are matched by position, so their order must follow TFiltroTaloes: the agency comes
// second, before model and series, unlike on the page. A null date becomes a default TDateTime
// instead of being read from an empty field.
estoque::TFiltroTaloes TFRelTaloesVendidos::Filtro() const
{
    return {edtEmpresa_Codigo->Text().trimmed(),
            edtAgenciaEmitente_Codigo->Text().trimmed(),
            edtModelo->Text(),
            edtSerie->Text(),
            edtDataInicial->IsNull() ? TDateTime() : edtDataInicial->AsDateTime(),
            edtDataFinal->IsNull() ? TDateTime() : edtDataFinal->AsDateTime()};
}

void TFRelTaloesVendidos::Imprimir()
{
    // Validation comes first, so a bad field raises before the report client exists.
    ValidarParametros();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(109);
    // Params returns a reference, and the assignment replaces the whole set; a parameter added
    // earlier would be lost, so extra ones belong after this line.
    rs.Params() = estoque::ParametrosTaloesVendidos(Filtro());
    rs.Execute();
}

TFRelTaloesVendidos* ExibirRelTaloesVendidos()
{
    return ShowForm<TFRelTaloesVendidos>(nullptr);
}
