#pragma once

// The transfers of a period counted per reason, widget-free: one count per reason row of a
// transfer, per month or per day of the transfer date, with the filters of the transfer reports;
// the technical classifications counted the same way; and the fold every transfer report shares,
// where every reason but the one the parameter "MotivoBaldeacao" names sums as "PROBLEMAS
// MECÂNICOS" and all of them as "TOTAL".

#include "DateTime.h"
#include "Variant.h"
#include "uLigarCodigo.h"

#include <QList>
#include <QString>

#include <vector>

class SqlConnection;

struct TFiltroBaldeacaoMotivo {
    // The transfer dates, both inclusive.
    TDateTime DataInicial, DataFinal;
    int MotivoBaldeacao_Id = 0; // 0: every reason
    int Veiculo_Id = 0;         // the vehicle of the transfer's assignment; 0: any
    QString Sentido;            // the line's "Norte" or "Sul"; empty: either
    QString UF;                 // the transfer stop's state code, a LIKE pattern; empty: any
    int TipoLinha = 0;          // 0 any, 1 "Estadual" (origin and destination in one state), 2 "Federal"
    int EmTrecho = -1;          // 1 on the road, 0 at a stop, -1 either
    int TipoVeiculo = 0;        // 0 any, 1 "Rodoviário", 2 "Encomenda"
    QList<int> Seccionamentos;  // the transfer stops; empty: any
    QList<int> Linhas;          // the lines; empty: any
};

enum class TPeriodoBaldeacao { Mes, Dia };

// One row of counts: a reason (or a classification of one), its label and one count per month
// (12) or per day (31).
struct TContagemBaldeacao {
    int Motivo_Id = 0;
    QString Motivo;
    std::vector<int> Qtd;
    int Total() const;
};

// The reasons with transfers, by label ("07 - PANE MECÂNICA").
std::vector<TContagemBaldeacao> ContarBaldeacoesMotivo(SqlConnection& Conexao, const TFiltroBaldeacaoMotivo& F,
                                                       TPeriodoBaldeacao Periodo);
// The technical classifications of every reason under the same filters, by reason id and then by
// description; Motivo holds the description.
std::vector<TContagemBaldeacao> ContarClassificacoesMotivo(SqlConnection& Conexao, const TFiltroBaldeacaoMotivo& F,
                                                           TPeriodoBaldeacao Periodo);

// The reason label as the reports write it: two-digit id, " - ", description.
QString RotuloMotivoBaldeacao(int Id, const QString& Descricao);

// The mechanical subtotal and the grand total of the reason rows: the rows whose label equals the
// parameter, ignoring case, stay out of the mechanical sums and enter the total once.
struct TTotaisBaldeacao {
    std::vector<int> Mecanica, Geral;
    int TotalMecanica = 0, TotalGeral = 0;
    // The rows whose label is the parameter's (normally one).
    std::vector<const TContagemBaldeacao*> NaoMecanicas;
};
TTotaisBaldeacao TotalizarBaldeacoes(const std::vector<TContagemBaldeacao>& Motivos, const QString& MotivoBaldeacao,
                                     int Periodos);

// The value of the parameter "MotivoBaldeacao"; "Parametro não configurado: %s" when missing.
QString ParametroMotivoBaldeacao();

// The state of the reports' parameters: the first whose code matches the typed text as a LIKE
// pattern, its code and name.
TKyLigacaoCodigo LigacaoUFBaldeacao();
