/*
 * Turns a contract number typed on a screen, or a contract picked in a search, into the column
 * texts that fill its boxes. LigacaoContratoDigitado packs both ways into one binding: Procurar
 * queries by number, Buscar by the id of the pick. When a number has several contracts, Varios
 * decides, and EscolherContratoDigitado may be called to leave the query on the user's row before
 * the columns are read.
 */
#include "uContratoDigitado.h"

#include "Exception.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyZQuery.h"
#include "DataModule.h"
#include "Requisicoes.h"
#include "uMsgDadosDlg.h"

void EscolherContratoDigitado(TKyZReadOnlyQuery& Contratos, const QString& Numero)
{
    if (Contratos.IsEmpty())
        RaiseErrorFmt(SMsgContratoNaoCadastrado, {Numero.trimmed()});
    Contratos.First();
    // A single contract needs no question, and First has already made it the current row.
    if (Contratos.RecordCount() == 1)
        return;
    ShowFieldsOnly(Contratos,
                   {QStringLiteral("Id"), QStringLiteral("Numero"), QStringLiteral("Cliente_Nome"),
                    QStringLiteral("Empresa_Nome"), QStringLiteral("Responsavel_Nome"),
                    QStringLiteral("StatusContrato"), QStringLiteral("TipoContrato")},
                   true);
    SetFieldsDisplay(Contratos, {{"Id", "Id", 8},
                                 {"Numero", "Número", 10},
                                 {"Cliente_Nome", "Nome do cliente", 30},
                                 {"Empresa_Nome", "Empresa", 20},
                                 {"Responsavel_Nome", "Responsável", 20},
                                 {"StatusContrato", "Situação", 10},
                                 {"TipoContrato", "Tipo", 20}});
    if (!MsgDadosSelecionar(&Contratos, 700, 300, QStringLiteral("Contrato"),
                            QStringLiteral("Escolha o contrato e clique em Ok")))
        throw EAbort();
}

TKyLigacaoCodigo LigacaoContratoDigitado(TContratoDigitado Contrato)
{
    // Both lambdas share this one constant copy, so the binding stays valid after the function
    // returns.
    const auto c = std::make_shared<const TContratoDigitado>(std::move(Contrato));
    return {.Procurar = [c](const Variant& Numero) -> std::optional<QStringList> {
                const QString numero = Numero.toString();
                const auto contratos =
                    ContratosPorNumero(DM->Connection, numero, c->Tipos, c->Situacoes,
                                       DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel")));
                // No value means not found; the empty list returned below means found but with
                // nothing to show.
                if (contratos->IsEmpty())
                    return std::nullopt;
                contratos->First();
                if (contratos->RecordCount() > 1) {
                    if (c->Varios == TVariosContratos::Nenhum)
                        return QStringList{};
                    if (c->Varios == TVariosContratos::Escolher)
                        EscolherContratoDigitado(*contratos, numero);
                }
                // Reads the current row: the first one, or the one just chosen in the box.
                return ColunasDaLinha(*contratos, c->Campos);
            },
            .Buscar = [c]() -> std::optional<TKyEscolhaCodigo> {
                const std::optional<int> id = c->Buscar();
                if (!id)
                    return std::nullopt;
                // Read by id, so a number shared by several contracts does not bring up the choice
                // box after the user has already picked one.
                const auto contrato = ContratoPorId(DM->Connection, *id);
                const std::optional<QStringList> colunas = ColunasDaLinha(*contrato, c->Campos);
                if (!colunas)
                    return std::nullopt;
                return TKyEscolhaCodigo{contrato->FieldByName("Numero").AsInteger(), *colunas};
            },
            .Mensagem = "Contrato não cadastrado ou não disponível: %s"};
}
