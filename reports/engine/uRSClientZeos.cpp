/*
 * Carries a report's settings, parameters and optional rows from the calling component into a new
 * print form, which then waits for the user or prints at once.
 */
#include "uRSClientZeos.h"

#include "KyFormUtils.h"
#include "uRSImprimirZeos.h"

#include <memory>

TRSClientZeos::TRSClientZeos(QObject* owner) : QObject(owner) {}

TRSClientZeos::~TRSClientZeos() = default;

Param& TRSClientZeos::ParamByName(const QString& name)
{
    if (Param* p = FParams.FindParam(name))
        return *p;
    // Added on first use, so a caller can assign to a parameter without declaring it.
    return FParams.Add(name);
}

void TRSClientZeos::Execute()
{
    ExibirRSImprimirZeos(FConnection, FRelatorio, FConfirmacao, FTestMode, FParams, FDataSet, FSalvarArquivo,
                         FVisualizar);
}

void ExibirRSImprimirZeos(SqlConnection* Connection, int Relatorio, bool Confirmacao, bool TestMode,
                          const Params& Params, DataSet* DataSet, bool SalvarArquivo, bool Visualizar)
{
    std::unique_ptr<TFRSImprimirZeos> form(CreateForm<TFRSImprimirZeos>());
    form->setConnection(Connection);
    form->setRelatorio(Relatorio);
    form->setConfirmacao(Confirmacao);
    form->setTestMode(TestMode);
    form->setParams(Params);
    form->setDataSet(DataSet);
    form->setSalvarArquivo(SalvarArquivo);
    form->setVisualizar(Visualizar);
    // Comes after all the setters. The unique_ptr frees the form even when this or the printing
    // throws.
    form->Preparar();
    if (Confirmacao)
        form->ShowModal();
    else
        form->Imprimir();
}
