/*
 * Sets up three shipment screens that share TFBaseRemessaEstoqueAgente and differ in the settings
 * they hand it, in the search they run and in how they fill items automatically. Each constructor
 * passes its texts and switches in one settings struct. Localizar forwards the caller's record to
 * the GetBusca() search for that screen's kind of shipment, and the Abrir functions go through one
 * shared template. The two screens with Automatico set turn a click into a PreencherAutomatico
 * call, with a period only when one was asked for.
 */
#include "uRemessaEstoqueAgente.h"

#include "DateTime.h"
#include "KyDateRangeDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "uBusca.h"

// RotuloOrigem, Restrito and Automatico are not given here, so they keep the defaults of the
// settings struct.
TFRemessaEstoqueAgenciaAgente::TFRemessaEstoqueAgenciaAgente(QWidget* AOwner)
    : TFBaseRemessaEstoqueAgente({.Tipo = "Remessa", .RotuloDestino = "Agente"}, AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueAgenciaAgente"));
    setWindowTitle(QStringLiteral("Remessa de estoque da agência para o agente"));
}

bool TFRemessaEstoqueAgenciaAgente::Localizar(TRemessaEstoqueAgente& Dados)
{
    return GetBusca().RemessaEstoqueAgenciaAgente(Dados);
}

TFRemessaEstoqueAgenteAgente::TFRemessaEstoqueAgenteAgente(QWidget* AOwner)
    : TFBaseRemessaEstoqueAgente({.Tipo = "Transferência",
                                  .RotuloOrigem = "Agente de origem",
                                  .RotuloDestino = "Agente de destino",
                                  .Restrito = true,
                                  .Automatico = true},
                                 AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueAgenteAgente"));
    setWindowTitle(QStringLiteral("Remessa de estoque de agente para agente"));
}

bool TFRemessaEstoqueAgenteAgente::Localizar(TRemessaEstoqueAgente& Dados)
{
    return GetBusca().RemessaEstoqueAgenteAgente(Dados);
}

void TFRemessaEstoqueAgenteAgente::dsMestreBeforePost()
{
    Field& origem = dsMestre->FieldByName("AgenteOrigem_Codigo");
    const Field& destino = dsMestre->FieldByName("AgenteDestino_Codigo");
    // An empty origin passes, as there is nothing to compare yet. Case is ignored, so codes 'a1'
    // and 'A1' count as the same agent and stop the post, with the error placed on the origin
    // field.
    if (!origem.AsString().isEmpty() && origem.AsString().compare(destino.AsString(), Qt::CaseInsensitive) == 0)
        RaiseFieldErrorFmt(&origem, QStringLiteral("'%s' e '%s' não podem ser iguais."),
                           {origem.DisplayLabel(), destino.DisplayLabel()});
}

void TFRemessaEstoqueAgenteAgente::navItemAutomaticoClick()
{
    PreencherAutomatico(TOpcaoImpressos::Livres);
}

TFRemessaEstoqueAgenteAgencia::TFRemessaEstoqueAgenteAgencia(QWidget* AOwner)
    : TFBaseRemessaEstoqueAgente({.Tipo = "Devolução", .RotuloOrigem = "Agente", .Restrito = true, .Automatico = true},
                                 AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueAgenteAgencia"));
    setWindowTitle(QStringLiteral("Remessa de estoque de agente para agência"));
}

bool TFRemessaEstoqueAgenteAgencia::Localizar(TRemessaEstoqueAgente& Dados)
{
    return GetBusca().RemessaEstoqueAgenteAgencia(Dados);
}

void TFRemessaEstoqueAgenteAgencia::navItemAutomaticoClick()
{
    // Receives the position of the chosen text, counted from 0, so the switch below depends on the
    // order of the three texts.
    int opcao = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Opções"),
                                   {QStringLiteral("Utilizados ou cancelados por data"),
                                    QStringLiteral("Todos utilizados ou cancelados"),
                                    QStringLiteral("Todos do agente")},
                                   opcao))
        return;
    switch (opcao) {
    case 0: {
        TKyDateRangeDlg periodo;
        // Both ends start at today and both are required: accepting the dialog untouched covers
        // today alone, and cancelling it returns before PreencherAutomatico is called.
        periodo.setFromDate(TDateTime::today());
        periodo.setToDate(TDateTime::today());
        periodo.setFromRequired(true);
        periodo.setToRequired(true);
        if (!periodo.Execute())
            return;
        PreencherAutomatico(TOpcaoImpressos::UtilizadosCanceladosPorData, periodo.FromDate().toQDate(),
                            periodo.ToDate().toQDate());
        break;
    }
    case 1: PreencherAutomatico(TOpcaoImpressos::TodosUtilizadosCancelados); break;
    // Position 2, everything the agent holds, ends up here.
    default: PreencherAutomatico(TOpcaoImpressos::TodosDoSeccionamento); break;
    }
}

TFRemessaEstoqueAgenciaAgente* AbrirRemessaEstoqueAgenciaAgente(int RemessaEstoqueAgente_Id)
{
    return AbrirRemessaEstoqueAgente<TFRemessaEstoqueAgenciaAgente>(RemessaEstoqueAgente_Id);
}

TFRemessaEstoqueAgenteAgente* AbrirRemessaEstoqueAgenteAgente(int RemessaEstoqueAgente_Id)
{
    return AbrirRemessaEstoqueAgente<TFRemessaEstoqueAgenteAgente>(RemessaEstoqueAgente_Id);
}

TFRemessaEstoqueAgenteAgencia* AbrirRemessaEstoqueAgenteAgencia(int RemessaEstoqueAgente_Id)
{
    return AbrirRemessaEstoqueAgente<TFRemessaEstoqueAgenteAgencia>(RemessaEstoqueAgente_Id);
}
