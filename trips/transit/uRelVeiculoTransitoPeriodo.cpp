/*
 * Asks for one vehicle and a period and prints a server report from them. Typing a vehicle code,
 * or choosing a vehicle through the search, fills three read-only fields that let the user confirm
 * the vehicle. The wizard's finish button calls Imprimir, which verifies the three required fields
 * before passing the code and the dates to the report. The descriptive fields are for display and
 * take no part in the report's parameters.
 */
#include "uRelVeiculoTransitoPeriodo.h"

#include "DataModule.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "RelatoriosTransito.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uLayoutPagina.h"

// The page is built before the look-up is attached, because LigarCodigo needs the control pointers
// that MontarControles fills. The dates are given no default here, so the user has to enter them.
TFRelVeiculoTransitoPeriodo::TFRelVeiculoTransitoPeriodo(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelVeiculoTransitoPeriodo"));
    setWindowTitle(QStringLiteral("Relatório"));
    resize(560, 320);
    pagMestre->setTitle(QStringLiteral("Relatório de carro em trânsito."));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    // The handler belongs to the wizard and not to the page; the form has one page, so finishing
    // means printing.
    Assistente->onFinishButtonClick = [this] { Imprimir(); };

    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Veículo", .Width = 8,
         .Into = &edtVeiculo_Codigo},
        {.Name = "edtVeiculo_Tipo", .Caption = "Tipo", .Beside = true, .ReadOnly = true, .TabStop = false,
         .Into = &edtVeiculo_Tipo},
        {.Name = "edtVeiculo_Placa", .Caption = "Placa", .ReadOnly = true, .TabStop = false, .Into = &edtVeiculo_Placa},
        {.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Beside = true, .ReadOnly = true, .TabStop = false,
         .Into = &edtVeiculo_Empresa},
        {.Kind = ckGroup, .Caption = " Período ", .Rows = LinhasPeriodo(
            {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})},
    });
    // clang-format on

    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Tipo, edtVeiculo_Placa, edtVeiculo_Empresa},
                {.Consulta = R"(
                    SELECT TipoVeiculo.Descricao_Empresa, Veiculo.Placa, Empresa.NomeUsual
                      FROM Veiculo
                      LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Veiculo.TipoVeiculo_Id
                      LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa
                     WHERE Veiculo.Codigo = :Codigo
                     LIMIT 1)",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // The search button's path: it must yield the same three descriptions as the
                     // typed-code query above, whose left joins still find a vehicle lacking a
                     // type or company.
                     TVeiculo v;
                     if (!GetBusca().Veiculo(v, QString(), false))
                         return std::nullopt;
                     // The order type, plate, company matches both the list of target controls and
                     // the columns of the query; changing one of the three lists alone would put
                     // values in the wrong fields.
                     return TKyEscolhaCodigo{v.Codigo, {v.TipoVeiculo, v.Placa, v.Empresa_NomeUsual}};
                 },
                 .Mensagem = "Veículo não cadastrado ou indisponível: %s"});
}

// Reads the controls at the moment of printing, after the check has confirmed that vehicle and
// dates are filled and has received the dates as a period.
void TFRelVeiculoTransitoPeriodo::Imprimir()
{
    relTransito::Verificar(
        {{edtVeiculo_Codigo, "Veículo"}, {edtDataInicial, "Data inicial"}, {edtDataFinal, "Data final"}},
        edtDataInicial, edtDataFinal);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(113);
    // The parameter names and the text form of the dates are the report's contract, and they
    // differ from those used by the statistics report.
    rs.ParamByName("CodVeiculo").setAsString(edtVeiculo_Codigo->Text().trimmed());
    rs.ParamByName("DataInicial").setAsString(relTransito::DataSQL(edtDataInicial->AsDate()));
    rs.ParamByName("DataFinal").setAsString(relTransito::DataSQL(edtDataFinal->AsDate()));
    rs.Execute();
}

TFRelVeiculoTransitoPeriodo* ExibirRelVeiculoTransitoPeriodo()
{
    return ShowForm<TFRelVeiculoTransitoPeriodo>(nullptr);
}
