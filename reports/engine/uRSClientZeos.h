#pragma once

// The component through which every screen prints a stored report by number:
//
//     TRSClientZeos rs;
//     rs.setConnection(&DM().Connection);
//     rs.setRelatorio(1203);
//     rs.ParamByName("Seccionamento").setAsInteger(id);   // or rs.setDataSet(&own rows)
//     rs.Execute();   // a refused report ends in the silent abort: the code after it does not run

#include "Params.h"

#include <QObject>

class DataSet;
class SqlConnection;

class TRSClientZeos : public QObject {
public:
    explicit TRSClientZeos(QObject* owner = nullptr);
    ~TRSClientZeos() override;

    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection) { FConnection = connection; }
    // The report number (GeraLst.Numero).
    int Relatorio() const { return FRelatorio; }
    void setRelatorio(int relatorio) { FRelatorio = relatorio; }
    // Show the print dialog and wait for "&Imprimir"; false prints at once.
    bool Confirmacao() const { return FConfirmacao; }
    void setConfirmacao(bool on) { FConfirmacao = on; }
    bool Visualizar() const { return FVisualizar; }
    void setVisualizar(bool on) { FVisualizar = on; }
    bool SalvarArquivo() const { return FSalvarArquivo; }
    void setSalvarArquivo(bool on) { FSalvarArquivo = on; }
    // The caller's own rows (not owned); the stored query is then not run.
    ::DataSet* DataSet() const { return FDataSet; }
    void setDataSet(::DataSet* dataSet) { FDataSet = dataSet; }
    // Ignores the block and takes the parameters' values from the query's test lines.
    bool TestMode() const { return FTestMode; }
    void setTestMode(bool on) { FTestMode = on; }

    ::Params& Params() { return FParams; }
    // The parameter of that name (ignoring case), created when missing.
    Param& ParamByName(const QString& name);
    Param& ParamByName(const char* name) { return ParamByName(QString::fromUtf8(name)); }

    void Execute();

private:
    SqlConnection* FConnection = nullptr;
    int FRelatorio = 0;
    bool FConfirmacao = true;
    bool FVisualizar = true;
    bool FSalvarArquivo = false;
    ::DataSet* FDataSet = nullptr;
    bool FTestMode = false;
    ::Params FParams;
};

// Creates the print dialog, prepares it, shows it modally (or prints at once without
// Confirmacao) and frees it in every case.
void ExibirRSImprimirZeos(SqlConnection* Connection, int Relatorio, bool Confirmacao, bool TestMode, const Params& Params,
                          DataSet* DataSet, bool SalvarArquivo, bool Visualizar);
