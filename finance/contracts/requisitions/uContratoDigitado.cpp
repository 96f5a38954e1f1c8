#include "uContratoDigitado.h"

#include "Exception.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyZQuery.h"
#include "Requisicoes.h"
#include "uMsgDadosDlg.h"

void EscolherContratoDigitado(TKyZReadOnlyQuery& Contratos, const QString& Numero)
{
    if (Contratos.IsEmpty())
        RaiseErrorFmt(SMsgContratoNaoCadastrado, {Numero.trimmed()});
    Contratos.First();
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
