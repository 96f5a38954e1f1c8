#pragma once

// The component through which every screen prints a stored report by number:
//
//     TRSClientZeos rs;
//     rs.setConnection(&DM().Connection);
//     rs.setRelatorio(1203);
//     rs.ParamByName("Seccionamento").setAsInteger(id);   // or rs.setDataSet(&own rows)
//     rs.Execute();   // a refused report ends in the silent abort: the code after it does not run

#include "Params.h"
#include "RsImpressao.h"

#include <QObject>

class DataSet;
class SqlConnection;

class TRSClientZeos : public QObject, public TRsPropriedadesImpressao {
public:
    explicit TRSClientZeos(QObject* owner = nullptr);
    ~TRSClientZeos() override;

    // The caller's own rows (not owned); the stored query is then not run.
    ::DataSet* DataSet() const { return FDataSet; }
    void setDataSet(::DataSet* dataSet) { FDataSet = dataSet; }
    ::Params& Params() { return FParams; }
    // The parameter of that name (ignoring case), created when missing.
    Param& ParamByName(const QString& name);
    Param& ParamByName(const char* name) { return ParamByName(QString::fromUtf8(name)); }

    void Execute();

private:
    ::DataSet* FDataSet = nullptr;
    ::Params FParams;
};

// Creates the print dialog, prepares it, shows it modally (or prints at once without
// Confirmacao) and frees it in every case.
void ExibirRSImprimirZeos(SqlConnection* Connection, int Relatorio, bool Confirmacao, bool TestMode,
                          const Params& Params, DataSet* DataSet, bool SalvarArquivo, bool Visualizar);
