#pragma once

// The card product's integration statement without its screen: for each day of a period and each
// listed agency, what the agency received in cash, debit and credit card, split by the company in
// charge of it at the moment of each sale, with the cash given back and the cash of cancelled
// sales; and per day the forecast settlement of each form by the company's due-date days. One
// statement a day gives every listed agency's rows, on the read connection, prepared once.

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

namespace kycard {

extern const QString SMsgNenhumRegistro; // "Nenhum registro encontrado."

struct TParametrosKycard {
    TDateTime DataInicial;
    TDateTime DataFinal;
    // The agencies' codes in list order.
    QStringList Agencias;
    // The settlement plan of the cash cancellations and the emission kind whose rebookings and
    // replaced tickets do not count (installation settings).
    int PlanoPagtoDinheiro = 10;
    QString TipoEmissaoFila = QStringLiteral("Agente fila BPe");
};

// One statement row: an agency, a company and a sale day.
struct TLinhaKycard {
    QString EmpresaAgenciadora;
    TDateTime DataDeVenda;
    QString AgenciaEmitente;
    Currency Dinheiro;
    Currency Saldo;
    Currency Diferenca;
    Currency Debito;
    Currency Credito;
    Currency TotalCartao;
};

// One day of the summary, with the forecast day counts that held when the day was closed.
struct TResumoKycard {
    TDateTime DataDeVenda;
    Currency Dinheiro;
    Currency Debito;
    Currency Credito;
    int DiasDinheiro = 0;
    int DiasDebito = 0;
    int DiasCredito = 0;
};

struct TDemonstrativoKycard {
    std::vector<TLinhaKycard> Linhas;
    std::vector<TResumoKycard> Resumo;
};

class TGeradorKycard {
public:
    TGeradorKycard(SqlConnection& Leitura, TParametrosKycard Parametros);
    ~TGeradorKycard();

    // Every day, every agency in list order; Continuar is asked between agencies and a false
    // answer stops with the rows so far. "Nenhum registro encontrado." without any row.
    TDemonstrativoKycard GerarDemonstrativo(const std::function<bool()>& Continuar = {});

    int DiasDinheiro() const { return FDias[0]; }
    int DiasDebito() const { return FDias[1]; }
    int DiasCredito() const { return FDias[2]; }
    const TDemonstrativoKycard& Resultado() const { return FResultado; }

private:
    // One agency and company period of the day, as the day's statement gives it.
    struct TGrupoKycard {
        QString Codigo;
        QString AgenciaEmitente;
        Currency Dinheiro, Debito, Credito, CanceladoDebito, CanceladoCredito, Diferenca;
        bool TemVencimento = false;
        int Dias[3] = {0, 0, 0};
    };

    void lerDia(TDateTime D);
    // The agency's rows of the day into the result, its net values into the day's sums, and the
    // due-date days of each of its companies that has them.
    void processarAgencia(const QString& Codigo, TDateTime D);
    void fecharDia(TDateTime D);

    SqlConnection& FLeitura;
    TParametrosKycard FParametros;
    std::unique_ptr<TKyZReadOnlyQuery> FDia;
    SqlBinds FBindsDia;
    std::map<QString, std::vector<TGrupoKycard>> FGrupos;
    int FDias[3] = {0, 0, 0};
    Currency FDiaDinheiro;
    Currency FDiaDebito;
    Currency FDiaCredito;
    TDemonstrativoKycard FResultado;
};

// "dd/mm/yyyy - ddd" with the Brazilian short weekday, upper case ("01/03/2026 - DOM").
QString DataDeVendaKycard(TDateTime D);

// The statement's and the summary's fields (cdsDados, cdsDadosResumo), then their rows.
void CriarCamposKycard(TKyClientDataSet& Dados, TKyClientDataSet& Resumo);
void PreencherKycard(const TDemonstrativoKycard& Demonstrativo, TKyClientDataSet& Dados, TKyClientDataSet& Resumo);
// The summary's fields labelled for its dialog: "Previsão D+" and each form's day count.
void RotularResumoKycard(TKyClientDataSet& Resumo, int DiasDinheiro, int DiasDebito, int DiasCredito);
// The money columns summed in the statement's footer ("Diferença" is not).
const QStringList& CamposSomadosKycard();

} // namespace kycard
