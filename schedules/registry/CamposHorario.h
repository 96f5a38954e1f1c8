#pragma once

// The look-ups and checks a schedule's master record and its trips' share: the fields are named
// alike (Linha_Id, Linha_Codigo, TipoVeiculo_*, VizoPoltrona_*, and <prefix>_Id/_Codigo/_Nome of a
// section of the line), so one search fills either record.

#include "KyZDataSet.h"
#include "uLayoutPagina.h"

#include <QByteArray>
#include <Qt>

#include <deque>
#include <vector>

class QString;

// The record is confirmed (its Confirmado 1); a closed or empty dataset holds none.
bool RegistroConfirmado(TKyZDataSet& Mestre);
// The type of the record's line (Linha_Tipo); empty with no record, a new one counting.
QString LinhaTipoRegistro(TKyZDataSet& Mestre);
// The line's type read into Linha_Tipo (null with no line) and its sales defaults: tickets sold, but
// a parcel line sells none and is never intermediate (the record's flag Intermediario).
QString GravarTipoLinha(TKyZDataSet& Mestre, const char* Intermediario);

// The joins of the record's vehicle type, seat map and reference sections, each named as the
// field tables name them (Tabela the record's table; the schedule's reference section).
QByteArray JuncoesReferencia(const char* Tabela);

// The lines searched into Linha_Id, _Codigo and _Descricao; false when none was picked.
bool BuscarLinha(TKyZDataSet& Mestre);
// The line's vehicle types searched by the record's Linha_Codigo, on a confirmed record only after
// the password; false when none was picked.
bool BuscarTipoVeiculoLinha(TKyZDataSet& Mestre, bool Confirmado);
// The seat-map layouts searched; false when none was picked.
bool BuscarVizoPoltrona(TKyZDataSet& Mestre);
// The sections of the record's line searched and written into Prefixo_Id, _Codigo and _Nome.
bool BuscarSeccionamentoLinha(TKyZDataSet& Mestre, const QString& Prefixo);
// A typed vehicle type of the record's line into TipoVeiculo_Id, _CodigoZVD and _Descricao (empty
// clears them); on a confirmed record only after the password, a refusal changing nothing.
void TipoVeiculoLinhaSetText(TKyZDataSet& Mestre, bool Confirmado, const QString& Text);
// The field's typed section code looked up among the record's line's sections into Prefixo_Id,
// _Codigo and _Nome.
TKyMetaFieldDef SeccionamentoDaLinha(TKyMetaFieldDef Campo, TKyZDataSet* Mestre, const char* Prefixo);
// A pair of reference sections of the record (Inicial and Final, prefixes of _Id and _Codigo):
// either one given asks for the other and, with Garagem, neither may be a garage.
void VerificarSeccionamentosReferencia(TKyZDataSet& Mestre, const char* Inicial, const char* Final, bool Garagem);

// A field shown and typed as "Sim"/"Não", as a time (an OnSetText of its own kept) or as a date.
TKyMetaFieldDef CampoSimNao(TKyMetaFieldDef Campo);
TKyMetaFieldDef CampoHora(TKyMetaFieldDef Campo);
TKyMetaFieldDef CampoData(TKyMetaFieldDef Campo);

// A field's control read only or editable, out of the tab order or in it.
template <class Controle> void ControleEditavel(Controle* C, bool Editavel)
{
    if (!C)
        return;
    C->setReadOnly(!Editavel);
    C->setFocusPolicy(Editavel ? Qt::StrongFocus : Qt::NoFocus);
}

// The code and name rows of a section of the record's line (Prefixo_Codigo, _Nome), its button
// searching the line's sections. The names are kept in Nomes, which must outlive MontarPagina.
std::vector<TKyLayoutRow> LinhasSeccionamentoLinha(std::deque<QByteArray>& Nomes, TKyZDataSet* Mestre,
                                                   const char* Prefixo, const char* Rotulo);
// The tabs of the record's reference sections, the commercial pair (the km total the revenue is
// reckoned on) and the operational pair, then the coach extras (Extras); Margem pads the groups'
// captions as each registry has always shown them.
TKyLayoutRow AbasReferencia(std::deque<QByteArray>& Nomes, TKyZDataSet* Mestre, const char* Margem,
                            std::vector<TKyLayoutRow> Extras);
