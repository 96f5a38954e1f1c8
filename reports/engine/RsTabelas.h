#pragma once

// The tables of the stored report layouts, GeraLst and GeraDet, in the connection's current
// database: the check the catalogue runs each time it prepares itself, and their creation.

class SqlConnection;

// Both tables exist (table names compared without regard to case).
bool RsTabelasExistem(SqlConnection& connection);
// Creates the tables that are missing, with the definition of db/schema (one statement each).
void RsCriarTabelas(SqlConnection& connection);
// Creates the tables when missing, under the wait window "Criando tabelas..." (no cancel).
void VerificarTabelas(SqlConnection& connection);
