#pragma once

// The settings of one print by number, which the report client gathers and hands on to the print
// dialog.

class SqlConnection;

class TRsPropriedadesImpressao {
public:
    // The connection the layout is read on and the stored query runs on.
    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection) { FConnection = connection; }
    // The report number (GeraLst.Numero).
    int Relatorio() const { return FRelatorio; }
    void setRelatorio(int relatorio) { FRelatorio = relatorio; }
    // Show the print dialog and wait for "&Imprimir"; false prints at once.
    bool Confirmacao() const { return FConfirmacao; }
    void setConfirmacao(bool on) { FConfirmacao = on; }
    // The first state of "Visualizar" and "Salvar em arquivo".
    bool Visualizar() const { return FVisualizar; }
    void setVisualizar(bool on) { FVisualizar = on; }
    bool SalvarArquivo() const { return FSalvarArquivo; }
    void setSalvarArquivo(bool on) { FSalvarArquivo = on; }
    // Ignores the block and takes the parameters' values from the query's test lines.
    bool TestMode() const { return FTestMode; }
    void setTestMode(bool on) { FTestMode = on; }

protected:
    SqlConnection* FConnection = nullptr;
    int FRelatorio = 0;
    bool FConfirmacao = true;
    bool FVisualizar = true;
    bool FSalvarArquivo = false;
    bool FTestMode = false;
};
